#include "Kestro/product/BroadcastMessage.h"

#include "Kestro/product/Singleton.h"

namespace Kestro::AppEnv {

namespace {

// Shared with the installed client and every other program of the family;
// never change it without them.
constexpr const wchar_t* kClientShutdownMessageName = L"Kestro.Q5Client.ShutdownRequest.7E3B1C94";

constinit vq7::lazy_singleton<BcmQ5ClientUninstall> g_clientShutdownMessage;
std::atomic<PostMessageFn> g_post {&PostMessageW};

}  // namespace

BcmBase::~BcmBase() = default;

uint32_t BcmBase::registerMessage()
{
    const vq7::tstring messageName = name();
    const uint32_t registered = messageName.empty() ? 0u : RegisterWindowMessageW(messageName.c_str());
    messageId.store(registered, std::memory_order_relaxed);
    return registered;
}

vq7::tstring BcmQ5ClientUninstall::name() const
{
    return vq7::tstring(kClientShutdownMessageName);
}

BcmQ5ClientUninstall& clientShutdownMessage()
{
    return g_clientShutdownMessage.get();
}

uint32_t broadcastClientShutdown(BcmBase& message, const OemProduct& product)
{
    const uint32_t id = message.registerMessage();
    if (id != 0) {
        // The result does not matter: a program that misses the request is
        // stopped by its command line afterwards.
        g_post.load()(HWND_BROADCAST, id, static_cast<WPARAM>(static_cast<intptr_t>(product.productId)),
            static_cast<LPARAM>(product.programKind));
    }
    return id;
}

PostMessageFn setPostMessageForTesting(PostMessageFn post)
{
    return g_post.exchange(post != nullptr ? post : &PostMessageW);
}

}  // namespace Kestro::AppEnv
