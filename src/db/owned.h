#pragma once

#include <type_traits>
#include <utility>

namespace Firebird {
class IDisposable;
}

namespace db::fb {

// Owns one Firebird interface and lets go of it when it goes out of scope,
// whichever way that happens: builders and status vectors are disposed of,
// everything else (statements, cursors, blobs, metadata, attachments,
// providers, transactions) is released. Move-only.
//
// The calls that end an interface on the server (close, free, detach,
// commit, rollback) release it themselves when they succeed: call forget()
// right after them; when they throw, the owner still releases it.
template <typename T>
class Owned {
public:
    Owned() = default;
    explicit Owned(T* p) noexcept : m_p(p) {}
    ~Owned() { reset(); }
    Owned(Owned&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept
    {
        reset(std::exchange(other.m_p, nullptr));
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    void reset(T* p = nullptr) noexcept
    {
        if (T* old = std::exchange(m_p, p))
            letGo(old);
    }
    // The interface already released itself.
    void forget() noexcept { m_p = nullptr; }

private:
    static void letGo(T* p) noexcept
    {
        if constexpr (std::is_base_of_v<Firebird::IDisposable, T>)
            p->dispose();
        else
            p->release();
    }

    T* m_p = nullptr;
};

} // namespace db::fb
