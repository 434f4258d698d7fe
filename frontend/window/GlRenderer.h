#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiDrawItem.h"
#include "frontend/window/RigPose.h"
#include "frontend/window/WindowView.h"
#include "sdk/sim/SimAds.h"

struct ImDrawList;
struct ImFont;

namespace engine {
struct ModelData;
class MeshRenderer;
class Camera;
class DesktopPlatform;
class MeshRenderer;
class Text;
class Image;
}  // namespace engine

namespace frontend {

// Draws the current world with OpenGL 3.3: every camera in depth order with the renderers of
// the layers it draws, then every screen canvas in draw order
// (images with their fill, texts with the size and colour tags, clipping by masks), then the
// platform's own dialog and toast and, when asked, the frame-time overlay.
//
// A camera that clears to the sky sees the outdoor look: a gradient sky with the sun, sunlight,
// hemisphere ambient and distance fog. Cameras that clear to a colour (the shop's showcase,
// tests) keep plain sun and ambient. The high quality lights in linear light (gamma 2, close to
// sRGB and cheap for a software rasteriser), draws a surface pattern chosen by the object's
// name (windows, brick, asphalt, metal, wood), sun shadows from a shadow map and 4x
// multisampling; the low quality draws plain colours lit as authored with a coarser sky.
//
// Needs a current OpenGL 3.3 context for its whole life (GlWindow). Render draws into the bound
// framebuffer; `engine::Screen` must hold the same size, as the canvases were laid out for it.
class GlRenderer {
public:
    // Null with the reason in `error` when the shaders do not build.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(int width, int height) { Render(WindowView{width, height, 0, 0}); }
    // Draws the game in the view's part of the window and the shown banners in their strips;
    // engine::Screen must hold the view's size.
    void Render(const WindowView& view);

    enum class Quality { Low, High };
    // What renderers made from now on start with (`--quality`); a settings screen may change a
    // live one through SetQuality.
    static Quality defaultQuality;
    void SetQuality(Quality q) { quality_ = q; }
    Quality quality() const { return quality_; }
    // Whether the last Render drew sun shadows (high quality and a sky camera with a sun).
    bool shadowsDrawn() const { return shadowsDrawn_; }

    // The platform whose open dialog and latest toast are drawn; null draws none.
    void SetPlatform(engine::DesktopPlatform* platform) { platform_ = platform; }

    struct FrameTimes {
        double frameMs = 0;
        double updateMs = 0;
        double drawMs = 0;
    };
    bool showOverlay = false;
    void SetFrameTimes(const FrameTimes& t) { times_ = t; }

    // The button of the open platform dialog under a screen point (pixels from the bottom left,
    // as drawn by the last Render), or -1. The dialog is modal: the front end gives it the
    // pointer before the game.
    int DialogButtonAt(engine::Vector2 screenPoint) const;
    bool dialogShown() const { return dialogShown_; }
    // Whether the last Render drew a full-screen advertisement over the game, and whether a
    // screen point lies on its close control.
    bool coverShown() const { return coverShown_; }
    bool CoverCloseAt(engine::Vector2 screenPoint) const;

    // What the last Render drew, for tests and the overlay.
    int meshesDrawn() const { return meshesDrawn_; }
    int widgetsDrawn() const { return widgetsDrawn_; }
    int bannersDrawn() const { return bannersDrawn_; }

    // The first model file that could not be drawn this run, as "file: reason"; empty when
    // every model named so far was drawn.
    const std::string& modelError() const { return modelError_; }

    // The bound framebuffer's pixels, RGBA, top row first.
    static void ReadPixels(int width, int height, std::vector<uint8_t>& rgba);

private:
    GlRenderer() = default;
    bool Init(std::string& error);
    void DrawWorld(int width, int height);
    // The world's cameras in drawing order, into cameras_.
    void SortCameras();
    // Finds the sun (sunDir_, sunLight_) and, at the high quality, draws its shadow map for the
    // first camera that looks at the outdoors.
    void DrawSunShadow();
    engine::Vector3 sunDir_, sunLight_;
    // A camera's viewport in the framebuffer's pixels; false when it covers none.
    bool CameraViewport(const engine::Camera& cam, int width, int height, int& x, int& y, int& w,
                        int& h) const;
    // Whether the first camera drawn paints the sky over every pixel of the frame.
    bool FirstCameraFillsWithSky(int width, int height) const;
    void DrawUi(int width, int height);
    void DrawImage(ImDrawList* dl, const engine::UiDrawItem& item, const engine::Image& image);
    void DrawText(ImDrawList* dl, const engine::UiDrawItem& item, const engine::Text& text);
    void DrawPlatform(ImDrawList* dl, int width, int height);
    // The simulated networks' shown banners, in their strips or over the game's view.
    void DrawBanners(ImDrawList* dl);
    void DrawOverlay();
    // Draws a camera shown in a widget (Camera::drawnInWidget) into the widget's rectangle;
    // called back by the interface's draw list where the widget is drawn.
    void DrawCameraInWidget(engine::Camera& cam, const engine::UiDrawItem& item);
    struct WidgetCamera {
        GlRenderer* self;
        engine::Camera* camera;
        engine::UiDrawItem item;
    };
    static constexpr size_t kWidgetCameras = 4;
    std::vector<WidgetCamera> widgetCameras_;  // this frame's, for the draw-list callbacks

    // The OpenGL texture of a content image, loaded on first use; 0 when it cannot be read
    // (the sprite's placeholder is drawn instead, and the reason logged once).
    unsigned Texture(const std::string& contentPath);

    struct Mesh {
        unsigned vao = 0, vbo = 0;
        int count = 0;
        // Its vertices' box, and whether it closes a volume wound outwards (back faces may be
        // culled while the eye is outside the box).
        engine::Vector3 lo, hi;
        bool closed = false;
    };
    void BuildMesh(Mesh& mesh, const std::vector<float>& vertices);
    // A content model on the GPU: per node, one mesh per colour.
    struct GpuModel {
        struct Surface {
            Mesh mesh;
            float color[4];
        };
        struct Node {
            std::string name;
            engine::Matrix4x4 placement;
            std::vector<Surface> surfaces;
        };
        std::vector<Node> nodes;
        bool failed = false;
        // A skinned model's joints and bind-pose surfaces (in the order of `nodes` and their
        // surfaces), whose meshes are rewritten with the posed vertices at each draw.
        std::shared_ptr<const engine::ModelData> skin;
    };
    // The model a renderer names, uploaded on first use; null when the content has none for it
    // (the shape is drawn) and failed when its file does not read (nothing is drawn).
    const GpuModel* ModelOf(const std::string& thing);
    std::unordered_map<std::string, GpuModel> models_;  // by content-relative file
    std::string modelError_;
    // Draws a skinned model posed by the bones of its body and its animator's clip: a renderer
    // naming one node draws the whole skin from the root joint's bone and nothing from the others;
    // one naming none poses it by the bones under its own object, at rest where it has none (a
    // rigged character by its pose of the frame, `RigPose`). False when it drew nothing.
    bool DrawSkinned(const GpuModel& gm, const engine::MeshRenderer& mr,
                     const engine::Matrix4x4& viewProj, bool shadowPass, float alpha);
    std::vector<engine::Matrix4x4> skinJoints_;  // scratch, kept so a warm frame allocates nothing
    // The frame's rigged characters (the player's), posed once before anything is drawn: the
    // things on their bones are drawn where their pose carries them, in every pass.
    void PoseRigs();
    std::vector<RigPose> rigPoses_;
    size_t rigsPosed_ = 0;
    std::vector<float> skinVertices_;
    // Sizes the multisampled scene target; false leaves the frame single-sampled.
    bool SceneTarget(int width, int height);
    bool ShadowTarget();
    void DrawShadowMap(const engine::Camera& cam, engine::Vector3 lightDir);
    void DrawSky(const engine::Camera& cam, engine::Vector3 lightDir);
    // Draws every mesh renderer the camera sees in one pass (0 opaque, 1 see-through), with
    // `shadowPass` into the sun's depth map instead.
    void DrawRenderers(const engine::Camera& cam, const engine::Matrix4x4& viewProj, int pass,
                       bool shadowPass);
    // One renderer a pass draws: its surface pattern, whether the sun's map covers it, and the
    // key the pass draws in the order of.
    struct DrawItem {
        const engine::MeshRenderer* renderer;
        float key;
        int surface;
        bool inSunMap;
    };
    std::vector<DrawItem> drawList_;  // the pass being drawn; kept to stay allocated
    // The renderers of a pass inside its view, in drawing order, into drawList_.
    void CollectRenderers(const engine::Camera& cam, const engine::Matrix4x4& viewProj, int pass,
                          bool shadowPass);
    void SetCulling(bool cull, bool clockwiseFronts);
    int cullState_ = -1;  // -1 unknown, 0 off, 1 counter-clockwise fronts, 2 clockwise

    // The lit shader, one variant per surface pattern and shadow use, linked on first use.
    struct Lit {
        unsigned id = 0;
        bool failed = false, reported = false;
        unsigned stamp = 0;
        int uMvp = -1, uModel = -1, uColor = -1, uWorld = -1, uLightVp = -1, uLightDir = -1,
            uLightColor = -1, uAmbient = -1, uSky = -1, uGround = -1, uEye = -1, uFogColor = -1,
            uFogDensity = -1, uOutdoor = -1, uShadowMap = -1, uTexel = -1, uNoise = -1,
            uDetail = -1;
    };
    static constexpr int kSurfaceKinds = 7;
    // Variants: the low quality's fast shader, the high one without and with the shadow map.
    static constexpr int kFast = 0, kPlain = 1, kShadowed = 2;
    Lit lit_[kSurfaceKinds][3];
    bool LinkLit(int surface, int variant, std::string& error);
    // The camera's variant for a surface kind; a renderer outside the sun's map (`inSunMap`
    // false) gets the unshadowed one.
    Lit& UseLit(int surface, bool inSunMap = true);
    struct LitState {
        engine::Vector3 lightDir, light, eye;
        bool outdoor = false;
        int variant = kPlain;
    };
    LitState litState_;
    unsigned litStamp_ = 0;
    unsigned noiseTex_ = 0;
    unsigned detailTex_ = 0;
    unsigned depthProgram_ = 0;
    int uDepthMvp_ = -1;
    unsigned skyProgram_ = 0;
    int uSkyInv_ = -1, uSkySun_ = -1, uSkyZenith_ = -1, uSkyHorizon_ = -1;
    unsigned emptyVao_ = 0;
    unsigned fastSkyProgram_ = 0;
    int uFastSkyInv_ = -1, uFastSkySun_ = -1, uFastSkyZenith_ = -1, uFastSkyHorizon_ = -1;
    Mesh skyGrid_;
    Quality quality_ = defaultQuality;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    engine::Matrix4x4 lightViewProj_;
    unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    int msWidth_ = 0, msHeight_ = 0;
    bool msFailed_ = false;
    bool shadowsDrawn_ = false;
    Mesh cube_, sphere_, cylinder_, plane_, quad_;
    void* imgui_ = nullptr;  // ImGuiContext
    ImFont* font_ = nullptr;
    ImFont* bold_ = nullptr;
    float fontBase_ = 32.0f;

    engine::DesktopPlatform* platform_ = nullptr;
    FrameTimes times_;
    std::vector<engine::UiDrawItem> items_;
    std::vector<engine::Camera*> cameras_;
    std::unordered_map<std::string, unsigned> textures_;
    struct Run {
        const char* begin;
        const char* end;
        float size;
        uint32_t color;
        bool bold;
        float x;
        float width;
        int line;
    };
    std::vector<Run> runs_;
    std::vector<float> lineWidth_, lineHeight_;
    struct DialogButton {
        float x0, y0, x1, y1;  // screen pixels, top left origin
    };
    std::vector<DialogButton> dialogButtons_;
    int screenHeight_ = 0;
    bool dialogShown_ = false;
    bool coverShown_ = false;
    DialogButton coverClose_{0, 0, 0, 0};
    int meshesDrawn_ = 0;
    int widgetsDrawn_ = 0;
    int bannersDrawn_ = 0;
    // The frame being drawn: where the game's view lies in the window.
    WindowView view_;
    std::vector<sdk::sim::ShownBanner> banners_;
};

}  // namespace frontend
