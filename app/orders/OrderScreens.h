#pragma once

// Registers the orders' screens with the screen registry: the cart, the
// order confirmation and delivery choice, addresses, the pay screen,
// coupons, the member's mall, the orders list and the after-sale screens.
void registerOrderScreens();
