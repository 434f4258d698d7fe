#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/model/ModelFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"

namespace test_support {

// The model file a body's renderer names, read from the shipped content as the window reads
// it. Fails the test (and leaves `model` empty) when the renderer, its table entry or the file
// is missing; call it under ASSERT_NO_FATAL_FAILURE.
inline void LoadBodyModel(engine::Transform* body,
                          std::shared_ptr<const engine::ModelData>& model) {
    ASSERT_NE(body, nullptr);
    auto* shape = body->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(shape, nullptr);
    engine::ModelTable table;
    engine::content::ContentErrors errors;
    ASSERT_TRUE(table.LoadFile(engine::ModelTable::kPath, errors)) << errors.ToString();
    ASSERT_NE(table.FileFor(shape->model), nullptr) << shape->model;
    std::string error;
    model =
        engine::LoadModelFile(engine::content::ContentPath(*table.FileFor(shape->model)), error);
    ASSERT_TRUE(model) << error;
}

}  // namespace test_support
