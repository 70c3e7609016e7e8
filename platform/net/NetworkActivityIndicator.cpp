/*
 * Holds the one process-wide activity counter, built on first use.
 */
#include "platform/net/NetworkActivityIndicator.h"

namespace net {

NetworkActivityIndicator& NetworkActivityIndicator::shared()
{
    static NetworkActivityIndicator indicator;
    return indicator;
}

} // namespace net
