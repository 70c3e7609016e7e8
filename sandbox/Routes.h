#pragma once

// Route installers, one per area; installRoutes() calls them all when a
// Sandbox is made.

namespace sandbox {

class Sandbox;

void installRoutes(Sandbox& sandbox);

// test/ping, test/echo, test/slow, test/malformed, test/status, test/log on
// every service (for the content service: index.php?m=test&c=index&a=<name>).
void installTestRoutes(Sandbox& sandbox);

// The store: catalogue, goods pages, favourites, flash sales, cart, coupons
// and cloud-buys (routes/StoreRoutes.cpp).
void installStoreRoutes(Sandbox& sandbox);

// Orders, addresses, cloud-buy purchases and payment charges (community),
// the refund request (account).
void installOrderRoutes(Sandbox& sandbox);

// Topics, floors, favours, likes, groups, uploads, reports and feedback
// (community), with the sample pictures under "images/".
void installCommunityRoutes(Sandbox& sandbox);

// The partner's notices (content) and the member's messages (community).
void installNoticeRoutes(Sandbox& sandbox);

// Sign-in code, token exchange, user detail, registration and SMS code
// (account and content), and the member bind, nickname check and profile
// edit (community); sample members in data/account.json.
void installAccountRoutes(Sandbox& sandbox);

// The account centre: password, account nickname and name, phone binding
// codes and binding, the forgotten-password code and reset (account); the
// feedback text and pictures (content).
void installUserCenterRoutes(Sandbox& sandbox);

// The pages shared links open: "good/<id>", "topic/<id>" and "register" under
// "web/" and "web-test/" (routes/WebRoutes.cpp).
void installWebRoutes(Sandbox& sandbox);

// Goods search and the store's hot search words (account).
void installSearchRoutes(Sandbox& sandbox);

// News pages and news search, the partner's games and game information, the
// home page's content tiles (content).
void installContentRoutes(Sandbox& sandbox);

// The product's about page (content).
void installSettingsRoutes(Sandbox& sandbox);

} // namespace sandbox
