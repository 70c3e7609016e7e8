/*
 * Runs the area installers in a fixed order on one sandbox; where two file the same key through
 * route(), the later handler replaces the earlier.
 */
#include "sandbox/Routes.h"

namespace sandbox {

void installRoutes(Sandbox& sandbox)
{
    installTestRoutes(sandbox);
    installStoreRoutes(sandbox);
    installCommunityRoutes(sandbox);
    installNoticeRoutes(sandbox);
    installOrderRoutes(sandbox);
    installAccountRoutes(sandbox);
    installUserCenterRoutes(sandbox);
    installSearchRoutes(sandbox);
    installContentRoutes(sandbox);
    installWebRoutes(sandbox);
    installSettingsRoutes(sandbox);
}

} // namespace sandbox
