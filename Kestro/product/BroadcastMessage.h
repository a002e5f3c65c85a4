#pragma once
// The registered window message with which both programs ask every running
// program of the family to shut down before they replace or remove it. The
// message carries the product id (wParam) and the program kind (lParam) so a
// receiver can tell whether the request concerns it. The installed client
// listens for the same registered name.
//
// registerMessage may run on any thread; the only shared state, messageId,
// is written with the same value by every caller.

#include "Kestro/Q5Foundation/vq7_tstring.h"
#include "Kestro/product/OemProduct.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace Kestro::AppEnv {

class BcmBase {
public:
    virtual ~BcmBase();

    // The registered name; empty when there is none.
    virtual vq7::tstring name() const = 0;

    // Registers name() (again on every call: the system returns the same id
    // for the same name) and returns the id; 0 for an empty name or a failed
    // registration.
    uint32_t registerMessage();

    uint32_t id() const { return messageId.load(std::memory_order_relaxed); }

protected:
    BcmBase() = default;
    std::atomic<uint32_t> messageId {0};
};

class BcmQ5ClientUninstall : public BcmBase {
public:
    vq7::tstring name() const override;
};

// The process-wide instance, through the cached accessor.
BcmQ5ClientUninstall& clientShutdownMessage();

// Registers the message and posts it to every top-level window with the
// product's id and kind; nothing waits for an answer. Returns the message id
// (0: nothing was posted). The post goes through a replaceable function so
// that tests can capture it without disturbing other windows.
using PostMessageFn = BOOL(WINAPI*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
uint32_t broadcastClientShutdown(BcmBase& message, const OemProduct& product);
PostMessageFn setPostMessageForTesting(PostMessageFn post);

}  // namespace Kestro::AppEnv
