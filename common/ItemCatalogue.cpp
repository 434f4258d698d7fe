/*
 * Reads the weapon, character and progress JSON into shared records and shop categories, then
 * answers lookups by name or by shop position. Load takes the files in a fixed order, because the
 * shop lists in progress.json name weapons and characters that must already be there. Problems are
 * collected in ContentErrors while reading goes on, so one run can report several. The player's
 * upgrade levels are a separate step: LoadStoredLevels fetches them once the records exist.
 */
#include "common/ItemCatalogue.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string_view>

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "engine/ui/SpriteTable.h"

using engine::content::ContentErrors;
using engine::content::JsonReader;

namespace {

// The fields of each record; a new field is added to its list and read below.
constexpr std::string_view kWeaponsFileFields[] = {"weapons"};
constexpr std::string_view kWeaponFields[] = {"name",
                                              "image",
                                              "type",
                                              "levelUnlockAfter",
                                              "clipSize",
                                              "damage",
                                              "cameraPositionShake",
                                              "cameraRotationShake",
                                              "base",
                                              "upgrades"};
constexpr std::string_view kWeaponInfoFields[] = {"damage", "range", "accuracy", "price",
                                                  "headShotDamage"};
constexpr std::string_view kCharactersFileFields[] = {"characters"};
constexpr std::string_view kCharacterFields[] = {"name", "image",   "imageGrey", "levelUnlockAfter",
                                                 "base", "upgrades"};
constexpr std::string_view kCharacterInfoFields[] = {"health", "hiding", "reload", "price"};
constexpr std::string_view kProgressFields[] = {"startingGold", "startingGoldPro",
                                                "startingHealthKit", "shop"};
constexpr std::string_view kShopCategoryFields[] = {"category", "items"};

// Item pictures are names in the interface's sprite table.
const auto& Sprites() {
    return engine::SpriteTable::Default().all();
}

// Lets the sign checks below speak only about real numbers, so a missing or wrongly typed field is
// not also called negative.
bool IsNumber(const JsonReader& r, const char* key) {
    return r.Has(key) && r.json().at(key).is_number();
}

// Prices and unlock levels are where a typo costs the player: the error names the item, so
// the author finds the record without counting array entries.
int ReadPrice(const JsonReader& r, const std::string& item) {
    // The lower bound is left wide open so that a negative price gets as far as the check below,
    // which can name the item.
    const int price = r.Int("price", std::numeric_limits<int>::min(), 100000000);
    if (IsNumber(r, "price") && price < 0)
        r.ErrorAt("price",
                  "\"" + item + "\": a price cannot be negative (" + std::to_string(price) + ")");
    // A price of -5 is reported and then read as 0, so the record never carries a negative price.
    return std::max(price, 0);
}

// Works like ReadPrice: 0 is accepted, while -1 is reported with the item's name and read as 0.
int ReadUnlockLevel(const JsonReader& r, const std::string& item) {
    const int level = r.Int("levelUnlockAfter", std::numeric_limits<int>::min(), 100000);
    if (IsNumber(r, "levelUnlockAfter") && level < 0)
        r.ErrorAt("levelUnlockAfter", "\"" + item + "\": an unlock level cannot be below 0 (" +
                                          std::to_string(level) + ")");
    return std::max(level, 0);
}

// Speaks only about a list that is present and empty. Without any steps, a character's upgrade
// lookup would have nothing to offer but BaseInfo.
void RequireUpgrades(const JsonReader& r, const std::string& item) {
    if (r.Has("upgrades") && r.json().at("upgrades").is_array() && r.ArraySize("upgrades") == 0)
        r.ErrorAt("upgrades",
                  "\"" + item + "\" has no upgrade steps; every item needs at least one");
}

// Serves both the base values and each upgrade step, so the same fields and limits hold for both.
// The item name is needed only for the price error.
WeaponInfoData ReadWeaponInfo(const JsonReader& r, const std::string& item) {
    r.OnlyFields(kWeaponInfoFields);
    WeaponInfoData d;
    d.Damage = r.Int("damage", 0, 100);
    d.Range = r.Int("range", 0, 100);
    d.Accuracy = r.Int("accuracy", 0, 100);
    d.PriceForThis = ReadPrice(r, item);
    d.HeadShotDamage = r.Int("headShotDamage", 0, 100000);
    return d;
}

// Each upgrade step is a complete set of values, not a difference from the one before:
// CharacterDataScriptable returns UpgradeValues[level - 1] as it stands, so level 2 plays with
// exactly what the second entry says.
CharacterInfoData ReadCharacterInfo(const JsonReader& r, const std::string& item) {
    r.OnlyFields(kCharacterInfoFields);
    CharacterInfoData d;
    d.Health = r.Int("health", 0, 100);
    d.Hiding = r.Int("hiding", 0, 100);
    d.Reload = r.Int("reload", 0, 100);
    d.PriceForThis = ReadPrice(r, item);
    return d;
}

// Reads one file and hands its root to the given member function. The relative path also serves as
// the file's name in error messages. When the file yields no JSON, the member function is not
// called and the result is false.
bool LoadFile(const char* relative, ContentErrors& errors,
              void (ItemCatalogue::*read)(const JsonReader&), ItemCatalogue& self) {
    auto json =
        engine::content::ReadJsonFile(engine::content::ContentPath(relative), errors, relative);
    if (!json) return false;
    (self.*read)(JsonReader(*json, errors, relative));
    return true;
}

}  // namespace

bool ItemCatalogue::Load(ContentErrors& errors) {
    // The caller's list may already hold errors from other content, so success means that none
    // were added here, not that the list is empty.
    const size_t before = errors.size();
    // ReadWeapons and ReadCharacters append, so without clearing, a second Load would list
    // everything twice. Records already handed out stay alive through their shared pointers but
    // are no longer the catalogue's.
    weapons.clear();
    characters.clear();
    LoadFile("items/weapons.json", errors, &ItemCatalogue::ReadWeapons, *this);
    LoadFile("items/characters.json", errors, &ItemCatalogue::ReadCharacters, *this);
    LoadFile("progress.json", errors, &ItemCatalogue::ReadProgress, *this);
    return errors.size() == before;
}

void ItemCatalogue::ReadWeapons(const JsonReader& root) {
    std::set<std::string> names;
    root.OnlyFields(kWeaponsFileFields);
    root.ForEach("weapons", [&](const JsonReader& w, size_t) {
        w.OnlyFields(kWeaponFields);
        auto rec = std::make_shared<WeaponDataScriptable>();
        // Read before the other fields because the price, unlock level and upgrade errors further
        // down quote it.
        rec->WeaponName = w.String("name");
        // A duplicate is reported but still added; FindWeapon then returns the first of the two.
        if (!names.insert(rec->WeaponName).second)
            w.ErrorAt("name", "duplicate weapon name \"" + rec->WeaponName + "\"");
        rec->WeaponImage = w.OptReference("image", Sprites(), "sprite", "");
        // The position in this list is cast straight to WeaponType, so its order must match the
        // enum: Pistol 0, Sniper 1.
        rec->WeaponTypeIs = static_cast<WeaponType>(w.EnumIndex("type", {"Pistol", "Sniper"}));
        rec->LevelUnlockAfter = ReadUnlockLevel(w, rec->WeaponName);
        rec->WeaponClipSize = w.Int("clipSize", 1, 1000);
        // Not the same field as `damage` inside base and upgrades, which ends at 100; this one
        // goes up to 100000.
        rec->WeaponDamage = w.Int("damage", 0, 100000);
        rec->CameraPositionShakeValue = w.OptVec3("cameraPositionShake", engine::Vector3::zero);
        rec->CameraRotationShakeValue = w.OptVec3("cameraRotationShake", engine::Vector3::zero);
        rec->BaseInfo = ReadWeaponInfo(w.Child("base"), rec->WeaponName);
        w.ForEach("upgrades", [&](const JsonReader& u, size_t) {
            rec->UpgradeValues.push_back(ReadWeaponInfo(u, rec->WeaponName));
        });
        RequireUpgrades(w, rec->WeaponName);
        // Added even when some of its fields were wrong, so a shop entry naming this weapon does
        // not raise a second, misleading "unknown reference".
        weapons.push_back(std::move(rec));
    });
}

void ItemCatalogue::ReadCharacters(const JsonReader& root) {
    std::set<std::string> names;
    root.OnlyFields(kCharactersFileFields);
    root.ForEach("characters", [&](const JsonReader& c, size_t) {
        c.OnlyFields(kCharacterFields);
        auto rec = std::make_shared<CharacterDataScriptable>();
        rec->CharacterName = c.String("name");
        // The name is also part of the key under which a character's upgrade level is saved, so
        // two characters with one name would share a level, and a renamed one starts again from
        // level 0. Weapon names are tracked separately, so a clash between the two files is not
        // reported here.
        if (!names.insert(rec->CharacterName).second)
            c.ErrorAt("name", "duplicate character name \"" + rec->CharacterName + "\"");
        rec->CharacterImage = c.OptReference("image", Sprites(), "sprite", "");
        rec->CharacterImageGrey = c.OptReference("imageGrey", Sprites(), "sprite", "");
        rec->LevelUnlockAfter = ReadUnlockLevel(c, rec->CharacterName);
        rec->BaseInfo = ReadCharacterInfo(c.Child("base"), rec->CharacterName);
        c.ForEach("upgrades", [&](const JsonReader& u, size_t) {
            rec->UpgradeValues.push_back(ReadCharacterInfo(u, rec->CharacterName));
        });
        RequireUpgrades(c, rec->CharacterName);
        characters.push_back(std::move(rec));
    });
}

void ItemCatalogue::ReadProgress(const JsonReader& root) {
    root.OnlyFields(kProgressFields);
    startingGold = root.Int("startingGold", 0, 100000000);
    startingGoldPro = root.Int("startingGoldPro", 0, 100000000);
    startingHealthKit = root.Int("startingHealthKit", 0, 100000);
    // Items are appended below, so each category has to start out empty or a reload would add to
    // the old list.
    for (auto& c : categories)
        c = Category{};
    // One flag per category catches both mistakes: a flag already set means a repeat, and one
    // still unset after the loop means a missing category.
    bool seen[3] = {false, false, false};
    root.ForEach("shop", [&](const JsonReader& cat, size_t) {
        cat.OnlyFields(kShopCategoryFields);
        // The index is used for `categories`, kCategoryNames and ShopItemTypes alike, so the order
        // here must match all three: "Snipers" gives 2.
        const int index = cat.EnumIndex("category", {"Characters", "Pistols", "Snipers"});
        if (seen[index]) cat.ErrorAt("category", "category listed twice");
        seen[index] = true;
        Category& out = categories[static_cast<size_t>(index)];
        out.name = kCategoryNames[index];
        cat.ForEach("items", [&](const JsonReader& item, size_t) {
            std::string name = item.AsString();
            const auto type = static_cast<ShopItemTypes>(index);
            bool known = false;
            if (type == ShopItemTypes::Character) {
                known = FindCharacter(name) != nullptr;
            } else if (auto w = FindWeapon(name)) {
                // The name counts as known even if the weapon is of the wrong type. A sniper
                // listed under "Pistols" thus gets the one error that it is not a pistol, and not
                // a second one calling it unknown.
                known = true;
                const WeaponType want =
                    type == ShopItemTypes::Pistol ? WeaponType::Pistol : WeaponType::Sniper;
                if (w->WeaponTypeIs != want)
                    item.Error("\"" + name + "\" is not a " +
                               (want == WeaponType::Pistol ? "pistol" : "sniper"));
            }
            if (!known) item.Error("unknown reference: no item named \"" + name + "\"");
            // Unknown names are kept too, so later items hold the positions they have in the file.
            // The move empties `name`, so it has to come after the errors that quote it.
            out.items.push_back(std::move(name));
        });
        if (out.items.empty()) cat.ErrorAt("items", "a shop category needs at least one item");
    });
    for (int i = 0; i < 3; ++i)
        if (!seen[i])
            root.ErrorAt("shop", std::string("missing category \"") + kCategoryNames[i] + "\"");
}

// Compares names exactly and returns the shared record itself, not a copy, so a change to it is
// seen by everyone holding it. Null when no weapon has that name.
std::shared_ptr<WeaponDataScriptable> ItemCatalogue::FindWeapon(const std::string& name) const {
    for (const auto& w : weapons)
        if (w->WeaponName == name) return w;
    return nullptr;
}

std::shared_ptr<CharacterDataScriptable> ItemCatalogue::FindCharacter(
    const std::string& name) const {
    for (const auto& c : characters)
        if (c->CharacterName == name) return c;
    return nullptr;
}

// The index counts within the category's shop list, not within `weapons`: Sniper 0 is the first
// entry under "Snipers", wherever weapons.json puts it. Null for the Character category, for an
// index outside the list and for a name that has no record.
std::shared_ptr<WeaponDataScriptable> ItemCatalogue::WeaponAt(ShopItemTypes category,
                                                              int index) const {
    const auto& items = categories[static_cast<size_t>(category)].items;
    if (category == ShopItemTypes::Character || index < 0 ||
        index >= static_cast<int>(items.size()))
        return nullptr;
    return FindWeapon(items[static_cast<size_t>(index)]);
}

std::shared_ptr<CharacterDataScriptable> ItemCatalogue::CharacterAt(int index) const {
    // Slot 0 is ShopItemTypes::Character.
    const auto& items = categories[0].items;
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return FindCharacter(items[static_cast<size_t>(index)]);
}

// Can be const although the records change, because constness stops at the shared pointers. Run it
// after Load: a character's LoadData counts the upgrade steps to limit the stored level, and
// writes level 0 for one that has none stored.
void ItemCatalogue::LoadStoredLevels() const {
    for (const auto& w : weapons)
        w->LoadData();
    for (const auto& c : characters)
        c->LoadData();
}

// Turns an item name from other content into its position in the category, the same index WeaponAt
// and CharacterAt take. An unknown name adds an error at the caller's file and path and gives -1,
// which both of those answer with null.
int ItemCatalogue::ResolveItem(ShopItemTypes category, const std::string& name,
                               ContentErrors& errors, const std::string& file,
                               const std::string& path) const {
    const Category& c = categories[static_cast<size_t>(category)];
    auto it = std::find(c.items.begin(), c.items.end(), name);
    if (it != c.items.end()) return static_cast<int>(it - c.items.begin());
    // A category has no name until ReadProgress has filled it, so the message falls back to a
    // general wording.
    errors.Add(file, path,
               "unknown reference: \"" + name + "\" is not an item of " +
                   (c.name.empty() ? std::string("its category") : c.name));
    return -1;
}
