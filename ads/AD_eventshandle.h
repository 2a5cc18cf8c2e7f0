#pragma once
// An ad component without behaviour: it does nothing when it starts or in any frame, so it
// leaves the frame callbacks to their defaults.
#include "platform/core/component.h"

class AD_eventshandle : public platform::Component {};
