#pragma once

// Registers the cloud-buy screens with the screen registry: the list, an
// issue's detail with its chooser, records and the member's cloud-buys, the
// lucky codes, the result, the prize order and the prize claim.
void registerCloudbuyScreens();
