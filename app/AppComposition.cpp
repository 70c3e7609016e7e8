#include "app/AppComposition.h"

#include "app/account/AccountScreens.h"
#include "app/cloudbuy/CloudbuyScreens.h"
#include "app/community/CommunityScreens.h"
#include "app/community/detail/ZTHomeDetailImageViewList.h"
#include "app/messages/MessageScreens.h"
#include "app/messages/settings/SettingsScreens.h"
#include "app/orders/OrderScreens.h"
#include "app/orders/RWPayFunction.h"
#include "app/partner/PartnerScreens.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/ShellScreens.h"
#include "app/store/StoreScreens.h"

#include "platform/ui/MissingImages.h"

#include <string>

// Each call is explicit: a registration that only ran from a static
// initialiser would be dropped with its object file by the linker.
void composeApplication()
{
    registerShellScreens();
    registerAccountScreens();
    registerCommunityScreens();
    registerMessageScreens();
    registerSettingsScreens();
    StoreScreens::registerScreens();
    registerOrderScreens();
    registerCloudbuyScreens();
    registerPartnerScreens();
    AppDelegate::setPaymentReturn(std::string(RWPayFunction::kURLScheme), &RWPayFunction::returnedThroughURL);
    // A picture that could not be had looks as a floor's picture does while it comes.
    ui::setFailedPictureName(std::string(ZTHomeDetailImageViewList::kPlaceholderImage));
}
