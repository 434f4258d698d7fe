// Any bytes through the content reader: it must answer with a document or with errors naming the
// file, never crash, hang or recurse without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::content::ContentErrors errors;
    auto doc = engine::content::ParseJson(text, "fuzz.json", errors);
    if (doc) {
        // What the loaders do with any document: walk it and write it back out.
        engine::content::JsonReader root(*doc, errors, "fuzz.json");
        (void)root.OptInt("a", 0);
        (void)root.Child("b").OptString("c", "");
        root.ForEach(
            "d", [](const engine::content::JsonReader& e, size_t) { (void)e.AsInt(); }, true);
        (void)doc->dump();
    }
    (void)errors.ToString();
    return 0;
}
