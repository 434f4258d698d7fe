/*
 * Checks that JSON layout files become widget trees, and that mistakes in them are reported with
 * file, JSON path and reason instead of producing a partial tree. The fixture points the content
 * root at the test fixtures and loads a sprite table, which the layouts reach through the shared
 * options. Tests then load a file or an inline document, look widgets up by slash-separated path
 * and inspect their components. Others cover validation without building, the sprite table itself,
 * reloading after edits and the stripping of rich text tags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentFiles.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::UiLayout;
using engine::Vector2;
using testing_support::LogCapture;
using ui_test::UiWorld;

namespace {

// Options holds a pointer to the sprites member, so a test that changes the table changes what
// later loads in that test see.
class UiLayoutFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The override has to be set before LoadFile, because the sprite table is named by a path
        // relative to the content root.
        engine::content::SetContentRootOverride(std::filesystem::path(SNIPER_TEST_FIXTURES));
        engine::content::ContentErrors errors;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // half-loaded table.
        ASSERT_TRUE(sprites.LoadFile("ui/sprites.json", errors)) << errors.ToString();
        options.sprites = &sprites;
    }
    // The override is not tied to the fixture's lifetime, so it is cleared here to keep it from
    // reaching later tests. This also undoes the temporary root that the reload test sets, even
    // when that test stops early.
    void TearDown() override { engine::content::SetContentRootOverride(std::nullopt); }

    // Takes text that is well-formed JSON; the mistakes under test are in the layout it describes.
    // The parse check is an EXPECT because GoogleTest's ASSERT macros need a function returning
    // void. The null parent leaves the layout without a canvas from the caller.
    UiLayout LoadInline(const std::string& text) {
        engine::content::ContentErrors errors;
        auto json = engine::content::ParseJson(text, "ui/inline.json", errors);
        EXPECT_TRUE(json.has_value()) << errors.ToString();
        return UiLayout::FromJson(*json, "ui/inline.json", nullptr, options);
    }

    engine::SpriteTable sprites;
    UiLayout::Options options;
};

// Load is also called with a canvas elsewhere, so the null parent is cast to choose the overload.
// With no parent given, the canvas comes from the file, including its name and sorting order.
TEST_F(UiLayoutFiles, BuildsTheWidgetTreeWithItsValues) {
    UiWorld world;
    UiLayout layout =
        UiLayout::Load("ui/win_screen.json", static_cast<engine::RectTransform*>(nullptr), options);
    ASSERT_TRUE(layout.ok()) << layout.errorMessage();
    ASSERT_NE(layout.canvas(), nullptr);
    EXPECT_EQ(layout.canvas()->gameObject()->name, "WinCanvas");
    EXPECT_EQ(layout.canvas()->sortingOrder, 5);
    EXPECT_EQ(layout.root()->name, "WinScreen");
    EXPECT_NE(layout.root()->GetComponent<engine::CanvasGroup>(), nullptr);

    auto* gold = layout.Find<engine::Text>("Header/Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->text, "<size=11>x</size>250") << "markup is kept as written";
    // The text field keeps the tags, while displayText gives the stripped form.
    EXPECT_EQ(gold->displayText(), "x250");
    EXPECT_EQ(gold->fontSize, 32);
    EXPECT_EQ(gold->alignment, engine::TextAnchor::MiddleCenter);

    auto* next = layout.Find<engine::Button>("BtnWinNext");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(layout.Find<engine::Text>("BtnWinNext/Text")->text, "NEXT");
    auto* face = next->GetComponent<engine::Image>();
    EXPECT_EQ(face->sprite.name(), "btn_green");
    EXPECT_EQ(face->type, engine::Image::Type::Sliced);

    auto* claim = layout.Find<engine::Button>("BtnWinClaim");
    ASSERT_NE(claim, nullptr);
    // Find reaches inactive widgets too; this button was found although its object is switched
    // off.
    EXPECT_FALSE(claim->gameObject()->activeSelf());
    EXPECT_FALSE(claim->interactable);

    auto* coin = layout.Find<engine::Image>("Header/CoinIcon");
    EXPECT_TRUE(coin->rectTransform()->sizeDelta() == Vector2(64, 64)) << "native size";
    EXPECT_FALSE(coin->raycastTarget);
    auto* filler = layout.Find<engine::Image>("BoxFiller");
    EXPECT_EQ(filler->type, engine::Image::Type::Filled);
    EXPECT_EQ(filler->fillMethod, engine::Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(filler->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(layout.Find<engine::Slider>("Volume")->value(), 4.0f);

    // The header stretches along the top of the 800 × 600 screen.
    const engine::Rect header = layout.Find<engine::RectTransform>("Header")->GetScreenRect();
    // A bottom edge at 520 leaves 600 - 520 = 80 for a header that reaches the top of the screen.
    EXPECT_NEAR(header.y, 520, 1e-3f);
    EXPECT_NEAR(header.width, 800, 1e-3f);

    // The scroll's children went into its content, which the layout sized and arranged.
    world.Step();
    auto* content = layout.Find<engine::RectTransform>("Rewards/Viewport/Content");
    ASSERT_NE(content, nullptr);
    // Padding, three items and two gaps add up to 5 + 300 + 20 + 5 = 330.
    EXPECT_NEAR(content->rect().width, 5 + 100 * 3 + 10 * 2 + 5, 1e-3f);
    auto* item1 = layout.Find<engine::RectTransform>("Rewards/Viewport/Content/Item1");
    const engine::Rect view = layout.Find<engine::RectTransform>("Rewards")->GetScreenRect();
    // Item1 is the second in the row: 5 of padding, one item of 100 and one gap of 10 come before
    // it.
    EXPECT_NEAR(item1->GetScreenRect().x - view.x, 115, 1e-3f);
    EXPECT_EQ(layout.Find<engine::ScrollRect>("Rewards")->content.get(), content);
    // A failed lookup turns ok() false, so this last check also confirms that the Find calls above
    // recorded no error.
    EXPECT_TRUE(layout.ok());
}

// Lookups return null and add an error to a layout that loaded well, so ok() can change after
// loading. Three lookups fail for different reasons: no such widget, a widget without the
// requested component, and a path that leaves out the Viewport level. Each adds one entry, which
// gives the count of 3.
TEST_F(UiLayoutFiles, MissingWidgetOrComponentIsAnErrorNamingFileAndPath) {
    UiWorld world;
    LogCapture log;
    UiLayout layout =
        UiLayout::Load("ui/win_screen.json", static_cast<engine::RectTransform*>(nullptr), options);
    ASSERT_TRUE(layout.ok());

    EXPECT_EQ(layout.Find<engine::Button>("Header/BtnMissing"), nullptr);
    EXPECT_EQ(layout.Find<engine::Slider>("BtnWinNext"), nullptr);
    EXPECT_EQ(layout.FindGameObject("Rewards/Content"), nullptr) << "paths name every level";
    EXPECT_FALSE(layout.ok());
    ASSERT_EQ(layout.errors().size(), 3u);
    const std::string message = layout.errorMessage();
    EXPECT_NE(message.find("ui/win_screen.json: Header/BtnMissing: no widget at this path"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("ui/win_screen.json: BtnWinNext: the widget has no Slider"),
              std::string::npos)
        << message;
    EXPECT_TRUE(log.Contains("Header/BtnMissing", engine::LogLevel::Error));
}

// Given a canvas, the layout hangs its root directly under it and reports that same canvas as its
// own, instead of making the one described in the file.
TEST_F(UiLayoutFiles, LoadsIntoAnExistingCanvas) {
    UiWorld world;
    auto* canvas = world.MakeCanvas("Shared", 3);
    UiLayout layout = UiLayout::Load("ui/win_screen.json", canvas, options);
    ASSERT_TRUE(layout.ok()) << layout.errorMessage();
    EXPECT_EQ(layout.root()->transform()->parent(), canvas->transform());
    EXPECT_EQ(layout.canvas(), canvas);
}

TEST_F(UiLayoutFiles, BadDocumentsAreReportedWithTheirJsonPathAndBuildNothing) {
    struct Case {
        const char* what;
        const char* doc;
        const char* path;
        const char* reason;
    };
    // The paths start at $, the document's root, and children are counted from 0, so the second of
    // two siblings named A is children[1]. The reason is matched as a fragment, so it may be part
    // of a longer message.
    const Case cases[] = {
        {"unknown kind",
         R"({"root": {"name": "R", "kind": "panel", "children": [{"name": "B", "kind": "buton"}]}})",
         "$.root.children[0].kind", "unknown value \"buton\""},
        {"unknown sprite, with a hint",
         R"({"root": {"name": "R", "kind": "image", "sprite": "coins"}})", "$.root.sprite",
         "no sprite named \"coins\" (did you mean \"coin\"?)"},
        {"misspelt field", R"({"root": {"name": "R", "kind": "image", "colour": "#FFF"}})",
         "$.root.colour", "unknown field"},
        {"field of another kind", R"({"root": {"name": "R", "kind": "text", "sprite": "coin"}})",
         "$.root.sprite", "has no image"},
        {"duplicate sibling names",
         R"({"root": {"name": "R", "kind": "panel", "children": [
              {"name": "A", "kind": "panel"}, {"name": "A", "kind": "image"}]}})",
         "$.root.children[1].name", "duplicate widget name 'A'"},
        {"missing name", R"({"root": {"kind": "panel"}})", "$.root.name", "missing field"},
        {"slash in a name", R"({"root": {"name": "A/B", "kind": "panel"}})", "$.root.name",
         "cannot contain '/'"},
        {"bad colour", R"({"root": {"name": "R", "kind": "image", "color": "#GG0000"}})",
         "$.root.color", "not a colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiWorld world;
        LogCapture log;
        // Counted after the world is set up and before loading, so that a difference can come from
        // the load alone.
        const size_t before = world.objectCount();
        UiLayout layout = LoadInline(c.doc);
        EXPECT_FALSE(layout.ok());
        EXPECT_EQ(layout.root(), nullptr);
        EXPECT_EQ(world.objectCount(), before) << "a file with errors builds nothing";
        bool found = false;
        // One matching entry is enough, and file, path and reason must match in the same entry;
        // further errors for the same document do not fail the case.
        for (const auto& e : layout.errors().all())
            found = found || (e.file == "ui/inline.json" && e.path == c.path &&
                              e.reason.find(c.reason) != std::string::npos);
        EXPECT_TRUE(found) << layout.errorMessage();
        // Looking something up in a failed layout has to return null, although there is no root to
        // search from.
        EXPECT_EQ(layout.Find<engine::Button>("Anything"), nullptr);
    }
}

TEST_F(UiLayoutFiles, MissingFileIsReported) {
    UiWorld world;
    LogCapture log;
    UiLayout layout =
        UiLayout::Load("ui/nope.json", static_cast<engine::RectTransform*>(nullptr), options);
    EXPECT_FALSE(layout.ok());
    // This must stop the test when there are no errors, because the next line reads the first
    // entry.
    ASSERT_FALSE(layout.errors().ok());
    EXPECT_EQ(layout.errors().all()[0].file, "ui/nope.json");
}

TEST_F(UiLayoutFiles, ValidatorChecksWithoutBuilding) {
    UiWorld world;
    engine::content::ContentErrors errors;
    auto json = engine::content::ReadJsonFile(engine::content::ContentPath("ui/win_screen.json"),
                                              errors, "ui/win_screen.json");
    ASSERT_TRUE(json);
    const size_t before = world.objectCount();
    // The first run uses the fixture's table and must leave errors empty; the same object is
    // reused below, so the three counted there come from the second run.
    engine::ValidateUiLayout(*json, "ui/win_screen.json", errors, &sprites);
    EXPECT_TRUE(errors.ok()) << errors.ToString();
    EXPECT_EQ(world.objectCount(), before);

    // The same document is checked against a table without entries, which shows that sprite names
    // are resolved in the table passed in and not in a shared one.
    engine::SpriteTable empty;
    engine::ValidateUiLayout(*json, "ui/win_screen.json", errors, &empty);
    EXPECT_EQ(errors.size(), 3u) << "coin, bar_fill and btn_green are unknown: "
                                 << errors.ToString();
}

TEST_F(UiLayoutFiles, SpriteTableRecordsExistingPicturesAndPlaceholders) {
    EXPECT_EQ(sprites.size(), 4u);
    const engine::Sprite coin = sprites.Find("coin");
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin.hasTexture());
    EXPECT_EQ(coin.texturePath(), "ui/images/coin.png");
    const engine::Sprite med = sprites.Find("icon_med");
    ASSERT_TRUE(med);
    EXPECT_FALSE(med.hasTexture()) << "a missing picture file gives a placeholder";
    // The placeholder colour is derived from the sprite's name, so it can be computed again here
    // and differs between icon_med and coin.
    EXPECT_TRUE(med.placeholderColor() == engine::Sprite::PlaceholderColorFor("icon_med"));
    EXPECT_FLOAT_EQ(med.placeholderColor().a, 1.0f);
    EXPECT_FALSE(med.placeholderColor() == sprites.Find("coin").placeholderColor());
    EXPECT_FALSE(sprites.Find("nothing"));

    engine::content::ContentErrors errors;
    // Two faulty entries give three errors: the second repeats the name a and also has a zero
    // width, and the third names a file outside its folder through "..". Loading returns false,
    // yet the first entry stays in the table.
    auto bad = engine::content::ParseJson(
        R"({"sprites": [{"name": "a", "size": [10, 10]}, {"name": "a", "size": [0, 5]},
                        {"name": "b", "size": [1, 1], "file": "../secret.png"}]})",
        "ui/sprites.json", errors);
    engine::SpriteTable table;
    EXPECT_FALSE(table.LoadJson(*bad, "ui/sprites.json", errors));
    EXPECT_EQ(errors.size(), 3u) << errors.ToString();
    EXPECT_EQ(table.size(), 1u) << "only the valid entry is taken";
}

TEST_F(UiLayoutFiles, ALayoutLoadedAgainFollowsEditsToItsFileAndToTheSpriteTable) {
    // Layouts are kept between loads; an edited file or a changed sprite table is seen at once.
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "layouts";
    std::filesystem::create_directories(root / "ui");
    // Replaces the root set by the fixture, so the layout is read from the temporary folder. The
    // sprite table was loaded earlier and is not affected.
    engine::content::SetContentRootOverride(root);
    // The stream is a temporary, so the file is flushed and closed when the statement ends and the
    // next load sees the whole text.
    auto write = [&](const std::string& text) {
        std::ofstream(root / "ui" / "screen.json", std::ios::trunc) << text;
    };
    auto load = [&] {
        return UiLayout::Load("ui/screen.json", static_cast<engine::RectTransform*>(nullptr),
                              options);
    };
    UiWorld world;
    LogCapture log;
    write(R"({"root": {"name": "A", "kind": "image", "sprite": "coin"}})");
    EXPECT_EQ(load().root()->name, "A");
    // Loading the unchanged file a second time must give the same result as the first.
    EXPECT_EQ(load().root()->name, "A");
    write(R"({"root": {"name": "Bee", "kind": "image", "sprite": "coin"}})");
    EXPECT_EQ(load().root()->name, "Bee");
    // A broken edit has to fail, not fall back on the good layout kept from the previous load. The
    // repair below checks the reverse, that a failure is not kept either.
    write(R"({"root": {"name": "Bee", "kind": "imag", "sprite": "coin"}})");
    EXPECT_FALSE(load().ok());
    write(R"({"root": {"name": "Bee", "kind": "image", "sprite": "coin"}})");
    ASSERT_TRUE(load().ok());
    // The file and the table's address stay the same here; just the table's contents change, and
    // the next load must still notice.
    sprites.Clear();
    UiLayout again = load();
    EXPECT_FALSE(again.ok()) << "the sprite is gone from the table";
    EXPECT_NE(again.errorMessage().find("coin"), std::string::npos) << again.errorMessage();
}

// Needs no world or fixture, since StripRichText works on a plain string. A tag is removed when
// its name is known and its value has the right form; anything else stays as literal text. So size
// with an empty value and b with a value are kept, while the closing size tag is still dropped.
// The quad tag vanishes without a substitute, which leaves the two spaces around it.
TEST(RichText, StrippingKeepsWhatTheRendererWouldShow) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"<size=11>x</size>250", "x250"},
        {"<b>Bold</b> and <i>italic</i>", "Bold and italic"},
        {"<color=#FF0000>red</color>", "red"},
        {"<color=red>named</color>", "named"},
        {"a < b > c", "a < b > c"},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
        {"<size=>empty</size>", "<size=>empty"},
        {"<b=1>x", "<b=1>x"},
        {"unterminated <b", "unterminated <b"},
        {"icon <quad size=20 width=1> here", "icon  here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Text::StripRichText(c.in), c.out) << c.in;
}

}  // namespace
