#include "sandbox/Routes.h"

namespace sandbox {

void installRoutes(Sandbox& sandbox)
{
    installTestRoutes(sandbox);
    installCommunityRoutes(sandbox);
    installNoticeRoutes(sandbox);
    installStoreRoutes(sandbox);
    installOrderRoutes(sandbox);
    installAccountRoutes(sandbox);
    installSearchRoutes(sandbox);
    installContentRoutes(sandbox);
}

} // namespace sandbox
