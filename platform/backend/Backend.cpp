/*
 * Holds the registered backend factory, which is null until one is set.
 */
#include "platform/backend/Backend.h"

namespace Sexy {

namespace {
BackendFactory gFactory = nullptr;
}

void SetBackendFactory(BackendFactory factory) {
    gFactory = factory;
}

BackendFactory GetBackendFactory() {
    return gFactory;
}

} // namespace Sexy
