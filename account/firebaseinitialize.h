#pragma once
// Start-up component: runs the cloud's dependency check once and tells the scene when the
// service is available. Independent of the account component.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

class firebaseinitialize : public platform::Component {
 public:
  platform::Event<> onFirebaseInitialized;

 protected:
  void on_wake() override;

 private:
  platform::Routine CheckDependencies();
};
