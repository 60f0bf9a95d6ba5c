// Change marks for checkers that must not redo their work every frame. A field declared
// `Watched<T>` notes every write that changes its value in one count; code that keeps lists by
// hand calls ChangeMarks::Note where it edits them. A checker that read the watched state at one
// count knows nothing it read has changed while the count stays the same. The count is one per
// thread (each thread runs its own engine), shared by every board: a change anywhere only makes
// a checker look again, never miss one.
//
// Count moves with every change. MakeUpCount moves only with changes to the make-up: what stands
// where, with what, in which lists (Note). Flags that say something is on its way or busy, which
// flip many times a second while coins fly, and objects shown or hidden, are noted outside it
// (NoteMotion; a field declared `Watched<T> f{v, Mark::Motion}`), so a checker that reads none of
// them can go by the make-up alone.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/Ref.h"

namespace tf {

class ChangeMarks {
public:
    static std::uint64_t Count() { return count_; }
    static std::uint64_t MakeUpCount() { return makeUp_; }
    static void Note()
    {
        ++count_;
        ++makeUp_;
    }
    static void NoteMotion() { ++count_; }

private:
    static inline thread_local std::uint64_t count_ = 0;
    static inline thread_local std::uint64_t makeUp_ = 0;
};

enum class Mark { MakeUp, Motion };

// A value whose changes are marked. Reads convert to the value; writes compare first, so writing
// the value it already holds marks nothing.
template <class T>
class Watched {
public:
    Watched() = default;
    Watched(const T& v) : v_(v) {}
    Watched(const T& v, Mark mark) : v_(v), mark_(mark) {}
    Watched(const Watched& o) : v_(o.v_), mark_(o.mark_) {}
    Watched& operator=(const Watched& o) { return *this = o.v_; }
    Watched& operator=(const T& v)
    {
        if (!(v_ == v)) {
            v_ = v;
            Noted();
        }
        return *this;
    }
    operator const T&() const { return v_; }
    const T& value() const { return v_; }

    Watched& operator++()
    {
        ++v_;
        Noted();
        return *this;
    }
    Watched& operator--()
    {
        --v_;
        Noted();
        return *this;
    }
    Watched& operator+=(const T& d) { return *this = v_ + d; }
    Watched& operator-=(const T& d) { return *this = v_ - d; }

private:
    void Noted() const
    {
        if (mark_ == Mark::Motion)
            ChangeMarks::NoteMotion();
        else
            ChangeMarks::Note();
    }
    T v_{};
    Mark mark_ = Mark::MakeUp;
};

// A reference whose re-pointing is marked; it reads as the reference it holds.
template <class T>
class WatchedRef : public Ref<T> {
public:
    WatchedRef() = default;
    WatchedRef(std::nullptr_t) {}
    WatchedRef(T* p) : Ref<T>(p) {}
    WatchedRef(const Ref<T>& r) : Ref<T>(r) {}
    WatchedRef(const WatchedRef& o) : Ref<T>(o) {}
    WatchedRef& operator=(const WatchedRef& o) { return *this = static_cast<const Ref<T>&>(o); }
    WatchedRef& operator=(const Ref<T>& r)
    {
        if (Ref<T>::address() != r.address() || Ref<T>::life() != r.life()) {
            Ref<T>::operator=(r);
            ChangeMarks::Note();
        }
        return *this;
    }
    WatchedRef& operator=(T* p) { return *this = Ref<T>(p); }
    WatchedRef& operator=(std::nullptr_t) { return *this = Ref<T>(); }
    void reset() { *this = Ref<T>(); }
};

} // namespace tf
