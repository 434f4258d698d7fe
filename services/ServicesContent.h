#pragma once

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"

namespace NorvaneMediation {

class CustomAdsScript;

// content/services.json: the facade's starting remote values (what the scene gives the facade;
// remote configuration registers them as its defaults). The file is optional; a key it names
// must be one of the remote keys, with that key's type.
inline constexpr const char* kServicesContentFile = "services.json";

// Reads the file into `facade` (null: validates only).
void ReadServicesContent(const engine::content::JsonReader& root, CustomAdsScript* facade);
// Loads the file when it exists; false (with the errors) when it is invalid, leaving `facade`
// untouched.
bool LoadServicesContent(CustomAdsScript& facade, engine::content::ContentErrors& errors);
// Makes `sniper content check` validate the file.
void RegisterServicesContentValidator();

}  // namespace NorvaneMediation
