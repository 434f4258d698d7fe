/*
 * Checks that a registry keyed by each asset's own name keeps one entry per name, the latest
 * registration winning, whether the name is a plain field or an accessor method.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/NamedRegistry.h"

namespace {

struct Field {
    std::string name;
    int version = 0;
};

class Accessor {
public:
    explicit Accessor(std::string n) : name_(std::move(n)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

TEST(NamedRegistry, ReRegisteringANameReplacesItInPlace) {
    engine::NamedRegistry<const Field> clips;
    clips.Register(std::make_shared<const Field>(Field{"walk", 1}));
    clips.Register(std::make_shared<const Field>(Field{"run", 1}));
    // A null asset is ignored, so the size below counts only walk and run.
    clips.Register(nullptr);
    clips.Register(std::make_shared<const Field>(Field{"walk", 2}));
    EXPECT_EQ(clips.size(), 2u);
    ASSERT_NE(clips.Find("walk"), nullptr);
    EXPECT_EQ(clips.Find("walk")->version, 2);
    EXPECT_EQ(clips.Find("jump"), nullptr);
    clips.Clear();
    EXPECT_EQ(clips.Find("run"), nullptr);

    // Assets that expose their name through an accessor work the same.
    engine::NamedRegistry<Accessor> mixers;
    auto first = std::make_shared<Accessor>("Master");
    mixers.Register(first);
    mixers.Register(std::make_shared<Accessor>("Master"));
    EXPECT_EQ(mixers.size(), 1u);
    // `first` still owns the replaced accessor, so the new one cannot reuse its address and the
    // pointers must differ.
    EXPECT_NE(mixers.Find("Master"), first);
}

}  // namespace
