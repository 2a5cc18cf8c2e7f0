/*
 * Passes the script's cloud setting on to the cloud service's database switch.
 */
#include "app/cloud_line.h"

#include "platform/cloud/cloud.h"
#include "platform/core/runtime.h"

namespace cargame {

void set_cloud_failing(platform::Runtime& rt, bool fail) { rt.service<platform::Cloud>().set_database_failing(fail); }

}  // namespace cargame
