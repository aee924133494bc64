#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace {
struct Counted : engine::Ref {
    explicit Counted(int* gone) : gone_(gone) {}
    ~Counted() override { ++*gone_; }
    int* gone_;
};
}  // namespace

TEST(Ref, LastReferenceDestroys) {
    int gone = 0;
    engine::Ptr<Counted> a(new Counted(&gone));
    engine::Ptr<Counted> b = a;
    EXPECT_EQ(a->referenceCount(), 2);
    a = nullptr;
    EXPECT_EQ(gone, 0);
    b = nullptr;
    EXPECT_EQ(gone, 1);
}

// A kept Ptr reads as a raw pointer; a temporary one does not (the raw
// pointer would dangle when the statement ends), but it still passes on as a Ptr.
namespace {
struct Derived : Counted {
    using Counted::Counted;
};
}  // namespace
static_assert(std::is_convertible_v<engine::Ptr<Counted>&, Counted*>);
static_assert(std::is_convertible_v<const engine::Ptr<Derived>&, Counted*>);
static_assert(!std::is_convertible_v<engine::Ptr<Counted>, Counted*>);
static_assert(!std::is_convertible_v<engine::Ptr<Derived>&&, Counted*>);
static_assert(std::is_convertible_v<engine::Ptr<Derived>, engine::Ptr<Counted>>);

TEST(WeakPtr, ReadsNullOnceTheObjectIsGoneWhateverCopiesRemain) {
    int gone = 0;
    std::vector<engine::WeakPtr<Counted>> handles;
    {
        engine::Ptr<Counted> obj(new Counted(&gone));
        engine::WeakPtr<Counted> first(obj.get());
        handles.push_back(first);                     // copied
        handles.push_back(engine::WeakPtr<Counted>(obj.get()));  // moved
        for (int i = 0; i < 10; ++i) handles.push_back(handles[size_t(i)]);  // grows and moves
        for (auto& h : handles) EXPECT_EQ(h.get(), obj.get());
        EXPECT_EQ(obj->referenceCount(), 1);  // weak handles keep nothing alive
    }
    EXPECT_EQ(gone, 1);
    for (auto& h : handles) EXPECT_TRUE(h.expired());
    handles.erase(handles.begin(), handles.begin() + 5);  // the shared flag outlives the object
    for (auto& h : handles) EXPECT_EQ(h.get(), nullptr);
}
