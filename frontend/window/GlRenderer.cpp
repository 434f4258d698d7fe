/*
 * Draws a frame of the engine's world and interface with OpenGL 3.3. Render is the entry: it sorts
 * the cameras, poses the characters, draws the sun's depth map, then the world (into a
 * multisampled picture at high quality) and last the interface through an ImGui context of its
 * own. These stages share members instead of passing results along, such as the camera list, sun,
 * light matrix, posed rigs and view, so their order matters. DrawRenderers serves the depth map,
 * the world cameras and the cameras shown inside widgets, and UseLit picks the shader variant and
 * gives it the camera's light once. Programs, pictures and models are cached for the renderer's
 * life, failures included, so a broken one is reported once and not retried every frame. Each call
 * here needs the OpenGL context current.
 */
#include "frontend/window/GlRenderer.h"

#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/content/ContentFiles.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/model/ModelFile.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "sdk/Sdks.h"
#include "sdk/sim/SimAds.h"

namespace frontend {

namespace {

// Positions are passed on twice, in the world for patterns and fog, and in the sun map's clip
// space for the shadow lookup. uModel is the inverse transpose that DrawRenderers works out, so
// vNormal need not have length 1; the fragment shader normalises it. Attribute locations 0 and 1
// must match what BuildMesh sets up.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat4 uWorld;
uniform mat3 uModel;
uniform mat4 uLightVp;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    vec4 w = uWorld * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vShadow = uLightVp * w;
    gl_Position = uMvp * vec4(aPos, 1.0);
    vNormal = uModel * aNormal;
}
)";

// Colours are authored as seen on screen (sRGB); light adds up in linear light. Built once
// per surface kind and shadow use (SURFACE, SHADOWS): the software rasteriser runs every
// branch of a shader, so one shader with all patterns would cost each pixel all of them.
constexpr const char* kFragmentShader = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uOutdoor;
uniform float uTexel;
uniform sampler2DShadow uShadowMap;
out vec4 outColor;

uniform sampler2D uNoise;
// Smooth noise from a tiling texture: one fetch is far cheaper than hashing per pixel.
float noise(vec2 p) { return texture(uNoise, p * (1.0 / 64.0)).r; }
// The ground's two octaves baked into one texture (red: asphalt, green: open ground), so the
// surface that fills half the view pays one fetch for both.
uniform sampler2D uDetail;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// The pattern of a surface kind in world metres; glass > 0 marks a window pane (1 dark,
// 2 lit from inside).
vec3 surface(vec3 base, vec3 n, vec3 p, out float glass) {
    glass = 0.0;
    if (SURFACE == 0) return base;
    bool wall = abs(n.y) < 0.5;
    vec2 side = wall ? normalize(vec2(-n.z, n.x)) : vec2(1.0, 0.0);
    vec2 uv = wall ? vec2(dot(p.xz, side), p.y) : p.xz;
    if (SURFACE == 2) {  // asphalt: coarse patches and fine grit
        float g = texture(uDetail, p.xz * (ASPHALT_GRIT / DETAIL_SIZE)).r;
        return base * (0.78 + 0.4 * g);
    }
    if (SURFACE == 3) {  // open ground: worn patches
        float g = texture(uDetail, p.xz * (GROUND_GRIT / DETAIL_SIZE)).g;
        return base * (0.72 + 0.55 * g);
    }
    if (SURFACE == 4) {  // corrugated sheet metal
        float r = wall ? 0.86 + 0.14 * sin(uv.x * 20.0) : 0.95 + 0.05 * noise(uv * 3.0);
        return base * r;
    }
    if (SURFACE == 6) {  // planks
        float row = floor(uv.y * 6.0 + (wall ? 0.0 : uv.x * 0.0));
        float seam = smoothstep(0.0, 0.06, fract(uv.y * 6.0)) * smoothstep(1.0, 0.94, fract(uv.y * 6.0));
        return base * (0.8 + 0.2 * hash(vec2(row, 3.0))) * (0.7 + 0.3 * seam);
    }
    vec3 albedo = base;
    if (SURFACE == 5 && wall) {  // brick courses with lighter mortar
        vec2 b = vec2(uv.x / 0.42, uv.y / 0.16);
        b.x += 0.5 * mod(floor(b.y), 2.0);
        vec2 f = fract(b);
        float mortar = step(f.x, 0.06) + step(f.y, 0.12);
        albedo = mortar > 0.0 ? mix(base, vec3(0.85, 0.82, 0.76), 0.6)
                              : base * (0.82 + 0.3 * hash(floor(b)));
    } else {
        albedo *= 0.9 + 0.2 * noise(uv * 1.3);
    }
    if (wall && p.y > 0.8) {  // windows on every floor
        vec2 cell = vec2(uv.x / 2.6, (p.y - 0.8) / 3.0);
        vec2 f = fract(cell);
        if (f.x > 0.26 && f.x < 0.74 && f.y > 0.28 && f.y < 0.84) {
            glass = hash(floor(cell) + floor(p.xz * 0.01)) > 0.86 ? 2.0 : 1.0;
        } else if (f.x > 0.22 && f.x < 0.78 && f.y > 0.22 && f.y < 0.28) {
            albedo = vec3(0.8, 0.8, 0.78);  // sill
        }
    }
    return albedo;
}

void main() {
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uLightDir), 0.0);
#if FAST
    // The low quality: plain colours lit as authored, the sky's ambient and a cheap fog; the
    // uniforms hold screen-space values for it.
    vec3 ambient = uOutdoor == 1 ? mix(uGround, uSky, n.y * 0.5 + 0.5) : uAmbient;
    vec3 c = uColor.rgb * (ambient + uLightColor * ndl);
    vec3 toEye = vWorld - uEye;
    float x = dot(toEye, toEye) * uFogDensity * uFogDensity;
    outColor = vec4(mix(c, uFogColor, x / (1.0 + x)), uColor.a);
#else
    float lit = 1.0;
#if SHADOWS
    if (ndl > 0.0) {
        vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
        if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0) {
            float bias = 0.0008 + 0.0025 * (1.0 - ndl);
            // Two filtered taps, each comparing a 2x2 block: a soft edge at half the cost of four.
            float sum = texture(uShadowMap, vec3(s.xy + vec2(-0.6, 0.3) * uTexel, s.z - bias));
            sum += texture(uShadowMap, vec3(s.xy + vec2(0.6, -0.3) * uTexel, s.z - bias));
            lit = sum * 0.5;
        }
    }
#endif
    float glass;
    // Gamma 2 for 2.2: a square and a square root cost the software rasteriser far less
    // than two powers per pixel, and look the same on these colours.
    vec3 albedo = surface(uColor.rgb, n, vWorld, glass);
    albedo *= albedo;
    vec3 ambient = uOutdoor == 1 ? mix(uGround, uSky, n.y * 0.5 + 0.5) : uAmbient;
    vec3 c = albedo * (ambient + uLightColor * ndl * lit);
    if (glass > 0.0) {
        vec3 v = normalize(vWorld - uEye);
        float fresnel = pow(1.0 - abs(dot(v, n)), 3.0);
        c = glass > 1.5 ? vec3(0.55, 0.42, 0.2)
                        : mix(vec3(0.02, 0.03, 0.05), uSky * 0.9, 0.25 + 0.6 * fresnel);
    }
    vec3 toEye = vWorld - uEye;
    float d2 = dot(toEye, toEye) * uFogDensity * uFogDensity;
    c = mix(c, uFogColor, 1.0 - exp2(-1.4427 * d2));
    outColor = vec4(sqrt(c), uColor.a);
#endif
}
)";

// The sun's map stores depth alone, so its pass reads attribute 0 and leaves the normals unused.
// Any mesh made by BuildMesh can go through it unchanged.
constexpr const char* kDepthVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";

// Empty because the shadow framebuffer has no colour attachment; the rasteriser writes the depth
// by itself.
constexpr const char* kDepthFragmentShader = R"(#version 330 core
void main() {}
)";

// One triangle over the whole viewport; the direction of each pixel picks the sky's colour.
constexpr const char* kSkyVertexShader = R"(#version 330 core
uniform mat4 uInv;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // Far minus near point of the pixel's ray: linear across the screen, so it can be
    // interpolated and normalised per pixel.
    vec4 a = uInv * vec4(p, -1.0, 1.0);
    vec4 b = uInv * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Works in linear light and ends with the square root, as the lit shader does, so fogged distance
// and horizon meet in the same colour. Below the horizon the colour darkens to 0.7 of the
// horizon's, reached at d.y = -0.2 where -d.y * 5 becomes 1. uSun points towards the sun.
constexpr const char* kSkyFragmentShader = R"(#version 330 core
in vec3 vDir;
uniform vec3 uSun;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 outColor;
void main() {
    vec3 d = normalize(vDir);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(d.y))
                        : mix(uHorizon, uHorizon * 0.7, min(-d.y * 5.0, 1.0));
    float s = max(dot(d, uSun), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    c += vec3(1.0, 0.9, 0.7) * (clamp((s - 0.9993) * 3000.0, 0.0, 6.0) + s8 * s4 * 0.18);
    outColor = vec4(sqrt(c), 1.0);
}
)";

// The low quality's sky: the same colours worked out at the corners of a coarse grid over the
// view and blended between them, so a pixel costs one interpolation (no sun disc).
constexpr const char* kFastSkyVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform mat4 uInv;
uniform vec3 uSun;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec3 vColor;
void main() {
    vec4 a = uInv * vec4(aPos, -1.0, 1.0);
    vec4 b = uInv * vec4(aPos, 1.0, 1.0);
    vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(d.y))
                        : mix(uHorizon, uHorizon * 0.7, min(-d.y * 5.0, 1.0));
    float s = max(dot(d, uSun), 0.0);
    float s2 = s * s, s4 = s2 * s2;
    c += vec3(1.0, 0.9, 0.7) * s4 * s4 * s4 * 0.18;
    vColor = sqrt(c);
    gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

// The vertex shader has already taken the square root, so the blended value goes out as it is.
constexpr const char* kFastSkyFragmentShader = R"(#version 330 core
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";
// Cells along each side of the grid: 16 * 16 cells of two triangles make 1536 vertices. More cells
// follow the glow round the sun more closely, at the price of more vertex work.
constexpr int kSkyGrid = 16;

// Outdoor light, in linear light.
const engine::Vector3 kZenith(0.12f, 0.28f, 0.62f);
// Also given to the lit shaders as the fog colour, so that far buildings fade into the same tone
// the sky has behind them. Changing one without the other would leave a visible outline at a
// distance.
const engine::Vector3 kHorizon(0.55f, 0.68f, 0.82f);
// Outdoor ambient is mixed by the normal's height: a face looking up gets this colour in full, one
// looking down gets the ground's below, and an upright wall gets half of each. The fast variant
// takes the square roots of both.
const engine::Vector3 kSkyAmbient(0.26f, 0.32f, 0.42f);
const engine::Vector3 kGroundAmbient(0.14f, 0.12f, 0.1f);
// The full shader's fog share at distance d is 1 - e^-(d * density)^2, since 1.4427 is 1 / ln 2
// inside exp2. At 100 m that is (0.45)^2 = 0.2025, so about 18 percent fog; at 222 m it is about
// 63 percent.
constexpr float kFogDensity = 0.0045f;
// Texels along a side of the sun's square depth map. With the radius below the map spans 64 m, so
// a texel covers 64 / 1024 = 0.0625 m; a larger radius without a larger map makes coarser shadow
// edges.
constexpr int kShadowSize = 1024;
constexpr float kShadowRadius = 32.0f;  // metres around the focus the shadow map covers
// Samples a pixel for both the colour and the depth buffer of the multisampled target. The two
// must agree, or the framebuffer is incomplete and SceneTarget gives up on it.
constexpr int kSamples = 4;
// The ground's detail texture: texels a grit grain apart, with the coarse patches (a lattice
// this many texels apart, so that the texture still tiles) blended in.
constexpr int kDetailSize = 256;
// What one channel of the detail texture is baked from. The shader gets `grit` too, through a
// define in LinkLit, and uses it to turn world metres into texels.
struct DetailOctaves {
    float grit;    // grains a metre
    int patches;   // coarse lattice cells across the texture
    float coarse;  // share of the coarse patches
};
// The asphalt's texture repeats every 256 / 6 = 42.7 m, with patches 256 / 15 = 17 texels or 2.8 m
// across. The ground's repeats every 150.6 m, with patches of about 5.6 m. A whole number of
// patches across the texture is what lets it tile.
constexpr DetailOctaves kAsphalt{6.0f, 15, 0.55f}, kGround{1.7f, 27, 0.6f};

// Both octaves of one channel: random grains at every texel over bilinear coarse patches.
void BakeDetail(std::vector<uint8_t>& rgba, int channel, DetailOctaves o, uint32_t seed) {
    // A linear congruential generator over the by-value seed, so a given seed bakes the same
    // texture at every start. The top eight bits are used, because the low bits of such a
    // generator repeat after short periods.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 24) / 255.0f;
    };
    // The lattice takes the first patches * patches draws and the grains below take the rest in
    // row order. Reordering the draws gives a different texture for the same seed.
    std::vector<float> lattice(static_cast<size_t>(o.patches * o.patches));
    for (float& v : lattice)
        v = next();
    // Texels between lattice points; this need not be whole, for asphalt it is 17.07. The texel's
    // lattice cell and its place inside that cell are therefore worked out in floats.
    const float cell = static_cast<float>(kDetailSize) / static_cast<float>(o.patches);
    for (int y = 0; y < kDetailSize; ++y)
        for (int x = 0; x < kDetailSize; ++x) {
            const float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
            // Indices wrap, so the column after the last is the first one again and likewise for
            // rows. Without it the right and top edges would not join the left and bottom ones
            // when the texture repeats.
            auto at = [&](int i, int j) {
                return lattice[static_cast<size_t>((j % o.patches) * o.patches + i % o.patches)];
            };
            // Bilinear blend of the four lattice points round the texel, tx across and ty along
            // the rows.
            const float coarse = (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) +
                                 (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
            // For asphalt 0.55 of the value is the patch and 0.45 a fresh random grain. The shares
            // add up to 1 and both parts lie in 0 to 1, so the result does too, up to rounding.
            const float v = o.coarse * coarse + (1.0f - o.coarse) * next();
            // Writes one byte of the four a texel has, so that two calls with different channels
            // fill the same picture without disturbing each other.
            rgba[static_cast<size_t>((y * kDetailSize + x) * 4 + channel)] =
                static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
}

// The pattern a level object gets, by the name the map gives it.
int SurfaceOf(const std::string& name) {
    // Names are matched by their beginning, so numbered or suffixed objects of a kind share its
    // pattern. That is also why LowHouse needs an entry of its own: it does not begin with House.
    auto is = [&name](std::string_view prefix) { return name.starts_with(prefix); };
    // The numbers are the SURFACE values the fragment shader branches on, and the first match
    // wins. 1 and 5 are the kinds that reach the window code, 1 over mottled plain walls and 5
    // over brick.
    if (is("Building") || is("Shed") || is("Annex") || is("Church")) return 1;
    if (is("Street") || is("YardRoad") || is("Plaza") || is("Road")) return 2;
    // CollectRenderers treats 2 and 3 as floors: it draws them last among the opaque things and
    // keeps them out of the sun's depth map. An upright object given one of these kinds would cast
    // no shadow.
    if (is("Ground")) return 3;
    if (is("Container") || is("Car") || is("Truck") || is("WaterTower") || is("Gate") ||
        is("Barrel"))
        return 4;
    if (is("House") || is("LowHouse")) return 5;
    if (is("Crate") || is("Pallet") || is("Stall")) return 6;
    // Any other name keeps its plain colour; surface 0 is also the kind Init builds in every
    // variant and UseLit falls back to.
    return 0;
}

// Squares each channel, the counterpart of the square root at the end of the lit shader: a channel
// of 0.5 becomes 0.25. Alpha is dropped.
engine::Vector3 ToLinear(const engine::Color& c) {
    return {c.r * c.r, c.g * c.g, c.b * c.b};
}

// The order counts: Init takes the first as the regular font and the second as the bold one.
const char* const kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
// Latin, general punctuation, currency, arrows and the common symbols the interface uses.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x20A0, 0x20CF,
                                0x2190, 0x21FF, 0x2600, 0x27BF, 0};

// Returns the shader's name, or 0 with the driver's message in `error`; OpenGL never hands out 0
// for a shader it has created. A shader that fails is deleted here, so the caller has nothing to
// release.
unsigned Compile(unsigned kind, const char* source, std::string& error) {
    const unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Appends one vertex as six floats, position then normal. BuildMesh's strides, its box and
// ClosedAndFacingOut all rely on this layout.
void Push(std::vector<float>& v, engine::Vector3 p, engine::Vector3 n) {
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// A cube of edge 1 about the origin, six faces of two triangles each, 36 vertices. Corners are
// repeated for every face because each face needs its own flat normal.
std::vector<float> CubeVertices() {
    std::vector<float> v;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = -1; side <= 1; side += 2) {
            engine::Vector3 n;
            n[axis] = static_cast<float>(side);
            // The next two axes in cyclic order, so that a cross b points along +axis. That makes
            // the winding below come out the same for all three axes.
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            engine::Vector3 corner[4];
            const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int i = 0; i < 4; ++i) {
                corner[i][axis] = 0.5f * static_cast<float>(side);
                corner[i][a] = us[i];
                // On the negative side the second coordinate is mirrored, which turns the order of
                // the corners round. Without it those three faces would wind the wrong way,
                // ClosedAndFacingOut would refuse the cube and it would lose back-face culling.
                corner[i][b] = vs[i] * static_cast<float>(side);
            }
            for (int i : {0, 1, 2, 0, 2, 3})
                Push(v, corner[i], n);
        }
    return v;
}

// A sphere of diameter 1 from 10 rings of 16 segments, 960 vertices. Points of the unit sphere
// serve as normals and, halved, as positions.
std::vector<float> SphereVertices() {
    std::vector<float> v;
    constexpr int kRings = 10, kSegments = 16;
    // Ring 0 is the top pole and ring 10 the bottom one. There one of a quad's two triangles
    // collapses to a line, which ClosedAndFacingOut skips. Segment 16 lands on segment 0 only up
    // to rounding, and its rounding of positions joins the two.
    auto at = [](int ring, int seg) {
        const float theta = engine::Mathf::PI * static_cast<float>(ring) / kRings;
        const float phi = 2.0f * engine::Mathf::PI * static_cast<float>(seg) / kSegments;
        return engine::Vector3(std::sin(theta) * std::cos(phi), std::cos(theta),
                               std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const engine::Vector3 p[4] = {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1)};
            // Counter-clockwise seen from outside, as every mesh here, for back-face culling.
            for (int i : {0, 2, 1, 0, 3, 2})
                Push(v, p[i] * 0.5f, p[i]);
        }
    return v;
}

// A cylinder of diameter 1 and height 1 about the origin. Each of the 16 segments gives two side
// triangles with outward normals, which shade round, and one triangle for each cap with a flat
// normal, twelve vertices in all.
std::vector<float> CylinderVertices() {
    std::vector<float> v;
    constexpr int kSegments = 16;
    for (int s = 0; s < kSegments; ++s) {
        const float a0 = 2.0f * engine::Mathf::PI * static_cast<float>(s) / kSegments;
        const float a1 = 2.0f * engine::Mathf::PI * static_cast<float>(s + 1) / kSegments;
        const engine::Vector3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
        const engine::Vector3 b0 = n0 * 0.5f + engine::Vector3(0, -0.5f, 0);
        const engine::Vector3 b1 = n1 * 0.5f + engine::Vector3(0, -0.5f, 0);
        const engine::Vector3 t0 = b0 + engine::Vector3(0, 1, 0),
                              t1 = b1 + engine::Vector3(0, 1, 0);
        // The side's quad is split along the diagonal from b0 to t1. Each vertex carries its own
        // edge's normal, so neighbouring segments blend without a visible crease.
        Push(v, b0, n0), Push(v, t0, n0), Push(v, t1, n1);
        Push(v, b0, n0), Push(v, t1, n1), Push(v, b1, n1);
        const engine::Vector3 up(0, 1, 0), down(0, -1, 0);
        // Each cap is a fan round its centre; the two caps list their rim points in opposite
        // order, so that both face outwards.
        Push(v, {0, 0.5f, 0}, up), Push(v, t1, up), Push(v, t0, up);
        Push(v, {0, -0.5f, 0}, down), Push(v, b0, down), Push(v, b1, down);
    }
    return v;
}

// A sheet of 1 by 1: the plane lies in xz with its normal up, the quad in xy with its normal
// towards -z. Neither closes a volume, so BuildMesh marks them as not closed and they are drawn
// from both sides.
std::vector<float> FlatVertices(bool plane) {
    std::vector<float> v;
    const engine::Vector3 n = plane ? engine::Vector3(0, 1, 0) : engine::Vector3(0, 0, -1);
    engine::Vector3 c[4];
    const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    for (int i = 0; i < 4; ++i)
        c[i] = plane ? engine::Vector3(us[i], 0, vs[i]) : engine::Vector3(us[i], vs[i], 0);
    for (int i : {0, 1, 2, 0, 2, 3})
        Push(v, c[i], n);
    return v;
}

// Packs a colour for ImGui, each channel clamped to 0..1 first. The interface's colours go out as
// authored, without the linear light step of the world.
ImU32 ToU32(const engine::Color& c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(engine::Mathf::Clamp01(c.r), engine::Mathf::Clamp01(c.g),
               engine::Mathf::Clamp01(c.b), engine::Mathf::Clamp01(c.a)));
}

// Frustum planes of a view-projection matrix, for culling whole renderers by their boxes.
struct Frustum {
    // In order left, right, bottom, top, near and far, each as (a, b, c, d) with a point inside
    // where ax + by + cz + d >= 0. They come from OpenGL's clip rule -w <= x, y, z <= w, and are
    // left unnormalised because only the sign is read.
    engine::Vector4 planes[6];
    explicit Frustum(const engine::Matrix4x4& m) {
        const engine::Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2),
                              r3 = m.GetRow(3);
        planes[0] = r3 + r0, planes[1] = r3 - r0, planes[2] = r3 + r1;
        planes[3] = r3 - r1, planes[4] = r3 + r2, planes[5] = r3 - r2;
    }
    bool Sees(const engine::Bounds& b) const {
        const engine::Vector3 lo = b.min(), hi = b.max();
        // For each plane the box's corner farthest along the plane's normal is tested: with a
        // normal of (1, 0, 0) that is a corner at hi.x. If even that one is behind, the whole box
        // is. A box near a corner of the frustum can still pass while being out of view, which
        // costs a draw but hides nothing.
        for (const engine::Vector4& p : planes) {
            const engine::Vector3 c{p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y,
                                    p.z >= 0.0f ? hi.z : lo.z};
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < 0.0f) return false;
        }
        return true;
    }
};

// The world box of a mesh's local box [lo, hi] under `m`: what the eye must be outside of for
// the mesh's back faces to be hidden.
struct WorldBox {
    // Centre and half extents along the world's axes. Contains takes a margin, so a point just
    // outside the box can count as inside.
    engine::Vector3 centre, half;
    bool Contains(engine::Vector3 p, float margin) const {
        return std::fabs(p.x - centre.x) <= half.x + margin &&
               std::fabs(p.y - centre.y) <= half.y + margin &&
               std::fabs(p.z - centre.z) <= half.z + margin;
    }
};
// Moves the centre by the whole matrix and adds up the absolute contributions of each local half
// extent. A unit cube turned 45 degrees about y gets a half width of 0.5 * 0.707 * 2 = 0.707,
// which encloses it from any side.
WorldBox BoxAround(const engine::Matrix4x4& m, engine::Vector3 lo, engine::Vector3 hi) {
    const engine::Vector3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    WorldBox box{m.MultiplyPoint3x4(c), {}};
    for (int r = 0; r < 3; ++r)
        box.half[r] =
            std::fabs(m(r, 0)) * h.x + std::fabs(m(r, 1)) * h.y + std::fabs(m(r, 2)) * h.z;
    return box;
}

// Whether the triangles (position and normal a vertex) close a volume (every edge met once each
// way) and wind counter-clockwise seen from the side their normals face. Culling the back faces
// of such a mesh seen from outside hides nothing.
bool ClosedAndFacingOut(const std::vector<float>& vertices) {
    // One directed edge of a triangle, from a to b, with positions rounded to whole numbers so
    // that they compare exactly.
    struct Edge {
        int32_t a[3], b[3];
        bool operator==(const Edge& o) const {
            return std::equal(a, a + 3, o.a) && std::equal(b, b + 3, o.b);
        }
        // Orders by the start point and then by the end point. Any consistent order would do; it
        // is there so that two lists can be sorted and compared.
        bool operator<(const Edge& o) const {
            return std::lexicographical_compare(a, a + 3, o.a, o.a + 3) ||
                   (std::equal(a, a + 3, o.a) &&
                    std::lexicographical_compare(b, b + 3, o.b, o.b + 3));
        }
    };
    auto at = [&vertices](size_t vertex, int32_t* out) {
        // Shared corners of flat-shaded faces are separate vertices: matched by position.
        for (int k = 0; k < 3; ++k)
            out[k] = static_cast<int32_t>(
                std::lround(vertices[vertex * 6 + static_cast<size_t>(k)] * 1e4f));
    };
    const size_t count = vertices.size() / 6;
    // No vertices, or a number that does not make whole triangles, counts as not closed, and such
    // a mesh is drawn with both faces.
    if (count == 0 || count % 3 != 0) return false;
    // Offset 0 reads the vertex's position and 3 its normal.
    auto point = [&vertices](size_t vertex, size_t offset) {
        const float* v = &vertices[vertex * 6 + offset];
        return engine::Vector3(v[0], v[1], v[2]);
    };
    std::vector<Edge> edges, reversed;
    edges.reserve(count);
    reversed.reserve(count);
    for (size_t t = 0; t < count; t += 3) {
        const engine::Vector3 p0 = point(t, 0), p1 = point(t + 1, 0), p2 = point(t + 2, 0);
        // The cross product gives the side from which the corners run counter-clockwise. It must
        // agree with the sum of the three normals; a single triangle turned the other way refuses
        // the mesh. Triangles with next to no area have no usable direction and are not judged.
        const engine::Vector3 face = engine::Vector3::Cross(p1 - p0, p2 - p0);
        const engine::Vector3 normal = point(t, 3) + point(t + 1, 3) + point(t + 2, 3);
        if (face.sqrMagnitude() > 1e-12f && engine::Vector3::Dot(face, normal) <= 0.0f)
            return false;
        // Each side of the triangle is stored as walked and also turned round, for the comparison
        // at the end.
        for (size_t k = 0; k < 3; ++k) {
            Edge e, r;
            at(t + k, e.a);
            at(t + (k + 1) % 3, e.b);
            std::copy(e.a, e.a + 3, r.b);
            std::copy(e.b, e.b + 3, r.a);
            if (e == r) continue;  // a corner of a degenerate triangle
            edges.push_back(e);
            reversed.push_back(r);
        }
    }
    // In a closed mesh each edge is walked by one triangle one way and by its neighbour the other
    // way, so the list equals its own reverse once both are sorted. A lone quad fails: its outer
    // edge 0 to 1 has no partner 1 to 0.
    std::sort(edges.begin(), edges.end());
    std::sort(reversed.begin(), reversed.end());
    return edges == reversed;
}

// Parses one rich-text colour: "#RRGGBB", "#RRGGBBAA" or a few names.
bool ParseColor(std::string_view s, engine::Color& out) {
    // A value may stand in quotes, as in color="red"; one quote is taken off either end.
    if (!s.empty() && s.front() == '"') s.remove_prefix(1);
    if (!s.empty() && s.back() == '"') s.remove_suffix(1);
    if (!s.empty() && s[0] == '#') {
        unsigned value = 0;
        const size_t digits = s.size() - 1;
        // Only the six and eight digit forms are read. On any refusal `out` stays untouched, and
        // DrawText then prints the tag as ordinary text.
        if (digits != 6 && digits != 8) return false;
        for (size_t i = 1; i < s.size(); ++i) {
            const char c = s[i];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
            value = value * 16 + d;
        }
        // Six digits get an opaque alpha appended: #FF8000 becomes FF8000FF, which reads as 1,
        // 0.502, 0 and 1. After this step both forms unpack alike.
        if (digits == 6) value = (value << 8) | 0xFF;
        out = engine::Color(static_cast<float>((value >> 24) & 0xFF) / 255.0f,
                            static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                            static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                            static_cast<float>(value & 0xFF) / 255.0f);
        return true;
    }
    struct Named {
        const char* name;
        engine::Color color;
    };
    // Compared exactly, so "Red" is not found.
    static const Named names[] = {
        {"white", engine::Color::white},       {"black", engine::Color::black},
        {"red", engine::Color::red},           {"green", engine::Color::green},
        {"blue", engine::Color::blue},         {"yellow", engine::Color(1, 0.92f, 0.016f)},
        {"orange", engine::Color(1, 0.65f, 0)}};
    for (const Named& n : names)
        if (s == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

}  // namespace

// The only way a finished renderer comes out: null means Init failed and `error` says why. The
// half-built object is then destroyed here, and the destructor tests each OpenGL name for 0 before
// it deletes it.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(error)) return nullptr;
    return r;
}

// Builds a program from two sources, or returns 0 with the reason in `error`. What was made before
// the failing step is deleted on each way out.
static unsigned Link(const char* vertex, const char* fragment, std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) return 0;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; OpenGL frees it together with the program. So
    // neither shader needs to be remembered, whether linking succeeds or not.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// What the levels mean is decided in this code: High draws the world multisampled and with a sun
// shadow, Low uses the fast shaders and the gridded sky, and any other level gets the patterned
// surfaces without either extra.
GlRenderer::Quality GlRenderer::defaultQuality = GlRenderer::Quality::High;

// Builds everything the first frame needs and stops at the first failure with the reason in
// `error`. Surface 0 is linked in all three variants here, and UseLit counts on that when a
// pattern does not build. The remaining surfaces are linked on first use.
bool GlRenderer::Init(std::string& error) {
    // The plain and the shadowed variant up front, so that a shader fault shows at start.
    if (!LinkLit(0, kFast, error) || !LinkLit(0, kPlain, error) || !LinkLit(0, kShadowed, error))
        return false;
    depthProgram_ = Link(kDepthVertexShader, kDepthFragmentShader, error);
    if (depthProgram_ == 0) return false;
    skyProgram_ = Link(kSkyVertexShader, kSkyFragmentShader, error);
    if (skyProgram_ == 0) return false;
    fastSkyProgram_ = Link(kFastSkyVertexShader, kFastSkyFragmentShader, error);
    if (fastSkyProgram_ == 0) return false;
    // Uniform locations stay fixed once a program is linked, so they are looked up once and kept
    // for DrawSky.
    uFastSkyInv_ = glGetUniformLocation(fastSkyProgram_, "uInv");
    uFastSkySun_ = glGetUniformLocation(fastSkyProgram_, "uSun");
    uFastSkyZenith_ = glGetUniformLocation(fastSkyProgram_, "uZenith");
    uFastSkyHorizon_ = glGetUniformLocation(fastSkyProgram_, "uHorizon");
    {
        std::vector<float> grid;
        // The grid lies in clip space, so it needs no matrix for its positions; the shader sends
        // it to the far plane itself.
        for (int j = 0; j < kSkyGrid; ++j)
            for (int i = 0; i < kSkyGrid; ++i) {
                // Grid line k in clip space: 0 gives -1, 8 gives 0 and 16 gives 1, so the cells
                // cover the viewport edge to edge.
                auto at = [](int k) { return -1.0f + 2.0f * static_cast<float>(k) / kSkyGrid; };
                const float x0 = at(i), x1 = at(i + 1), y0 = at(j), y1 = at(j + 1);
                grid.insert(grid.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
            }
        glGenVertexArrays(1, &skyGrid_.vao);
        glGenBuffers(1, &skyGrid_.vbo);
        glBindVertexArray(skyGrid_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, skyGrid_.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)),
                     grid.data(), GL_STATIC_DRAW);
        // Two floats a vertex and no normal, which is why BuildMesh cannot be used for it.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
        skyGrid_.count = static_cast<int>(grid.size() / 2);
    }
    uDepthMvp_ = glGetUniformLocation(depthProgram_, "uMvp");
    uSkyInv_ = glGetUniformLocation(skyProgram_, "uInv");
    uSkySun_ = glGetUniformLocation(skyProgram_, "uSun");
    uSkyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
    uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    // The full sky triangle is worked out from gl_VertexID and has no vertex data, but the core
    // profile refuses to draw without a vertex array bound. This one stays empty for that purpose.
    glGenVertexArrays(1, &emptyVao_);
    {
        // A tiling field of smooth noise: random texels, filtered between them.
        std::vector<uint8_t> texels(64 * 64);
        // A fixed start value, so the noise is the same in every run and pictures can be compared.
        uint32_t state = 0x9E3779B9u;
        for (uint8_t& t : texels) {
            state = state * 1664525u + 1013904223u;
            t = static_cast<uint8_t>(state >> 24);
        }
        glGenTextures(1, &noiseTex_);
        glBindTexture(GL_TEXTURE_2D, noiseTex_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 64, 64, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
        // The minifying filter below reads mipmaps; without them the texture would be incomplete
        // and sample as black. They also keep the distant ground from shimmering.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Patterns are addressed in world metres and run far beyond 0..1, so the texture has to
        // repeat. The shader scales by 1/64, which makes one texel of noise one unit of the
        // pattern.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    {
        // Four bytes a texel of which two are used. Channel 0 must hold asphalt and 1 open ground,
        // as the shader reads .r for surface 2 and .g for surface 3.
        std::vector<uint8_t> rgba(static_cast<size_t>(kDetailSize * kDetailSize * 4), 0);
        BakeDetail(rgba, 0, kAsphalt, 0x2545F491u);
        BakeDetail(rgba, 1, kGround, 0x9E3779B9u);
        glGenTextures(1, &detailTex_);
        glBindTexture(GL_TEXTURE_2D, detailTex_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDetailSize, kDetailSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The basic shapes have size 1 about the origin, so a renderer's size can be used directly as
    // a scale and its centre as an offset.
    BuildMesh(cube_, CubeVertices());
    BuildMesh(sphere_, SphereVertices());
    BuildMesh(cylinder_, CylinderVertices());
    BuildMesh(plane_, FlatVertices(true));
    BuildMesh(quad_, FlatVertices(false));

    IMGUI_CHECKVERSION();
    // The program may have an ImGui context of its own. It is put back before this method returns,
    // because ImGui works on whichever context is current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* ctx = ImGui::CreateContext();
    imgui_ = ctx;
    ImGui::SetCurrentContext(ctx);
    ImGuiIO& io = ImGui::GetIO();
    // Null file names keep ImGui from writing its settings and log to the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::error_code ec;
    for (int i = 0; i < 2; ++i) {
        // The form with an error code does not throw; a font that is absent or cannot be looked at
        // is skipped and the fallbacks below take over.
        if (!std::filesystem::exists(kFontFiles[i], ec)) continue;
        // ImGui keeps the pointer to the glyph ranges until it builds its atlas, so the table must
        // outlive this call, which its static storage gives it.
        ImFont* f = io.Fonts->AddFontFromFileTTF(kFontFiles[i], fontBase_, nullptr, kGlyphRanges);
        (i == 0 ? font_ : bold_) = f;
    }
    if (font_ == nullptr) {
        // Without the font package the built-in bitmap font still reads, only coarser.
        ImFontConfig config;
        config.SizePixels = fontBase_;
        font_ = io.Fonts->AddFontDefault(&config);
    }
    // With no bold file, bold text is drawn in the regular font instead of through a null pointer.
    if (bold_ == nullptr) bold_ = font_;
    ImGui::StyleColorsDark();
    // The backend attaches itself to the current context, so the earlier one is restored only
    // after this, and before either return.
    const bool backend = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (previous != nullptr) ImGui::SetCurrentContext(previous);
    if (!backend) {
        error = "the text renderer does not start";
        return false;
    }
    return true;
}

// Links one surface and variant the first time it is asked for and remembers the outcome either
// way. A combination that failed is not compiled again; on later calls `error` is then left as it
// was, so the first caller has to pass the message on.
bool GlRenderer::LinkLit(int surface, int variant, std::string& error) {
    Lit& l = lit_[surface][variant];
    if (l.id != 0) return true;
    if (l.failed) return false;
    char detail[160];
    // Gives the shader the numbers BakeDetail used, so texture and lookup cannot drift apart. The
    // formats keep a decimal point, as in 256.0 and 6.000, because GLSL would otherwise read whole
    // numbers as integers.
    std::snprintf(detail, sizeof detail,
                  "#define DETAIL_SIZE %d.0\n#define ASPHALT_GRIT %.3f\n#define GROUND_GRIT %.3f\n",
                  kDetailSize, static_cast<double>(kAsphalt.grit),
                  static_cast<double>(kGround.grit));
    // #version has to come before everything but comments and blanks, which is why the fragment
    // source itself has none and the defines are put between the two. SHADOWS and FAST become
    // plain 0 or 1 for the #if lines.
    const std::string fragment = "#version 330 core\n" + std::string(detail) + "#define SURFACE " +
                                 std::to_string(surface) + "\n#define SHADOWS " +
                                 (variant == kShadowed ? "1" : "0") + "\n#define FAST " +
                                 (variant == kFast ? "1" : "0") + "\n" + kFragmentShader;
    l.id = Link(kVertexShader, fragment.c_str(), error);
    if (l.id == 0) {
        l.failed = true;
        return false;
    }
    // A uniform the variant does not use, such as the shadow map in the fast one, gives -1. OpenGL
    // ignores writes to -1, so UseLit can set them all without asking which variant it has.
    auto at = [&l](const char* name) { return glGetUniformLocation(l.id, name); };
    l.uMvp = at("uMvp"), l.uModel = at("uModel"), l.uColor = at("uColor"), l.uWorld = at("uWorld");
    l.uLightVp = at("uLightVp"), l.uLightDir = at("uLightDir"), l.uLightColor = at("uLightColor");
    l.uAmbient = at("uAmbient"), l.uSky = at("uSky"), l.uGround = at("uGround");
    l.uEye = at("uEye"), l.uFogColor = at("uFogColor"), l.uFogDensity = at("uFogDensity");
    l.uOutdoor = at("uOutdoor"), l.uShadowMap = at("uShadowMap"), l.uTexel = at("uTexel");
    l.uNoise = at("uNoise");
    l.uDetail = at("uDetail");
    return true;
}

// Makes the program for a surface current and returns its uniform locations. The variant comes
// from litState_, which the camera's drawing code fills beforehand; the caller still has to set
// the matrices and the colour.
GlRenderer::Lit& GlRenderer::UseLit(int surface, bool inSunMap) {
    int variant = litState_.variant;
    if (variant == kShadowed && !inSunMap) variant = kPlain;
    // The fast shader skips the pattern code altogether, so all surfaces can share one program and
    // fewer switches are needed.
    if (variant == kFast) surface = 0;
    std::string error;
    if (!LinkLit(surface, variant, error)) {
        // A pattern that does not build on this driver: the plain surface instead, once said.
        if (!lit_[surface][variant].reported)
            engine::Debug::LogWarning("[Window] surface pattern ", surface,
                                      " unavailable: ", error);
        lit_[surface][variant].reported = true;
        surface = 0;
    }
    // Looked up again, because surface and variant may have changed above. For surface 0 the
    // program exists: Init has linked all its variants or refused to start.
    Lit& l = lit_[surface][variant];
    glUseProgram(l.id);
    // Uniform values stay with their program, so they are sent once for each camera and not for
    // every object. Whoever changes litState_ must raise litStamp_, or programs used before would
    // keep the previous camera's light.
    if (l.stamp != litStamp_) {
        // Light, eye and fog of the camera being drawn, given to each variant it uses.
        l.stamp = litStamp_;
        const LitState& st = litState_;
        // The fast variant works on screen values: the linear light's square roots.
        const bool fast = variant == kFast;
        // Takes the root of each channel for the fast variant: an ambient of 0.26 in linear light
        // becomes 0.51 on the screen's scale. The input must not be negative.
        auto put = [fast](int at, engine::Vector3 v) {
            if (fast) v = engine::Vector3(std::sqrt(v.x), std::sqrt(v.y), std::sqrt(v.z));
            glUniform3f(at, v.x, v.y, v.z);
        };
        glUniform3f(l.uLightDir, st.lightDir.x, st.lightDir.y, st.lightDir.z);
        // The factor applies before the root, so on the screen's scale the fast variant's sun
        // comes to sqrt(0.55), about 0.74, of its value.
        put(l.uLightColor, fast ? st.light * 0.55f : st.light);
        // The flat ambient for cameras without a sky; outdoors the shader mixes sky and ground
        // instead.
        put(l.uAmbient, engine::Vector3(0.13f, 0.14f, 0.17f));
        put(l.uSky, kSkyAmbient);
        put(l.uGround, kGroundAmbient);
        put(l.uFogColor, kHorizon);
        glUniform3f(l.uEye, st.eye.x, st.eye.y, st.eye.z);
        glUniform1i(l.uOutdoor, st.outdoor ? 1 : 0);
        // A density of 0 makes the fog share 0 at any distance, which switches it off without a
        // branch in the shader.
        glUniform1f(l.uFogDensity, st.outdoor ? kFogDensity : 0.0f);
        glUniformMatrix4fv(l.uLightVp, 1, GL_FALSE, lightViewProj_.m);
        // Texture units: 0 the sun's map, 1 the noise, 2 the ground detail. DrawWorld binds the
        // textures to these same units, so a change has to be made in both places.
        glUniform1i(l.uShadowMap, 0);
        // The width of a shadow texel in texture coordinates, 1/1024 at full size. The shader
        // places its two taps 0.6 of it to either side. Without a map it is 0.
        glUniform1f(l.uTexel, shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
        glUniform1i(l.uNoise, 1);
        glUniform1i(l.uDetail, 2);
    }
    return l;
}

// Needs the OpenGL context still current, since nearly everything here is deleted through it.
// ImGui goes first, because its backend shuts down whichever context is current and has textures
// and programs of its own to free.
GlRenderer::~GlRenderer() {
    if (imgui_ != nullptr) {
        ImGui::SetCurrentContext(static_cast<ImGuiContext*>(imgui_));
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(static_cast<ImGuiContext*>(imgui_));
    }
    // A picture that could not be read is kept as 0 in the cache and has nothing to delete.
    for (const auto& [path, tex] : textures_)
        if (tex != 0) glDeleteTextures(1, &tex);
    for (auto& [file, gm] : models_)
        for (GpuModel::Node& node : gm.nodes)
            for (GpuModel::Surface& s : node.surfaces) {
                if (s.mesh.vbo != 0) glDeleteBuffers(1, &s.mesh.vbo);
                if (s.mesh.vao != 0) glDeleteVertexArrays(1, &s.mesh.vao);
            }
    for (Mesh* m : {&cube_, &sphere_, &cylinder_, &plane_, &quad_}) {
        if (m->vbo != 0) glDeleteBuffers(1, &m->vbo);
        if (m->vao != 0) glDeleteVertexArrays(1, &m->vao);
    }
    for (auto& kind : lit_)
        for (Lit& l : kind)
            if (l.id != 0) glDeleteProgram(l.id);
    if (depthProgram_ != 0) glDeleteProgram(depthProgram_);
    if (skyProgram_ != 0) glDeleteProgram(skyProgram_);
    if (fastSkyProgram_ != 0) glDeleteProgram(fastSkyProgram_);
    if (skyGrid_.vbo != 0) glDeleteBuffers(1, &skyGrid_.vbo);
    if (skyGrid_.vao != 0) glDeleteVertexArrays(1, &skyGrid_.vao);
    if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
    if (noiseTex_ != 0) glDeleteTextures(1, &noiseTex_);
    if (detailTex_ != 0) glDeleteTextures(1, &detailTex_);
    if (shadowFbo_ != 0) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_ != 0) glDeleteTextures(1, &shadowTex_);
    if (msFbo_ != 0) glDeleteFramebuffers(1, &msFbo_);
    if (msColor_ != 0) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_ != 0) glDeleteRenderbuffers(1, &msDepth_);
}

// Uploads vertices in Push's layout and records what drawing needs: their number, the local box
// and whether the mesh is closed. It makes new OpenGL objects each time, so calling it again on a
// filled mesh would lose the old ones.
void GlRenderer::BuildMesh(Mesh& mesh, const std::vector<float>& vertices) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // With a buffer bound the last argument is a byte offset dressed as a pointer: the normal
    // starts after three floats, at byte 12 of the 24 a vertex takes.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    mesh.count = static_cast<int>(vertices.size() / 6);
    // The box starts from the first vertex and not from the origin, which a mesh modelled off
    // centre would otherwise drag in. An empty list leaves a box of zero size.
    mesh.lo = mesh.hi = engine::Vector3::zero;
    for (size_t i = 0; i + 2 < vertices.size(); i += 6) {
        const engine::Vector3 p(vertices[i], vertices[i + 1], vertices[i + 2]);
        mesh.lo = i == 0 ? p : engine::Vector3::Min(mesh.lo, p);
        mesh.hi = i == 0 ? p : engine::Vector3::Max(mesh.hi, p);
    }
    mesh.closed = ClosedAndFacingOut(vertices);
}

// Returns the picture's texture, loading it on first use. Zero means it cannot be read; DrawImage
// then draws a coloured shape in its place.
unsigned GlRenderer::Texture(const std::string& contentPath) {
    auto it = textures_.find(contentPath);
    if (it != textures_.end()) return it->second;
    unsigned tex = 0;
    int w = 0, h = 0, channels = 0;
    const std::string file = engine::content::ContentPath(contentPath).string();
    // Asks for four channels whatever the file has, so the upload below can assume RGBA.
    if (stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4)) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamped, so that filtering at the rim of a picture does not blend in its opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        glBindTexture(GL_TEXTURE_2D, 0);
        stbi_image_free(data);
    } else {
        engine::Debug::LogWarning("[Window] cannot read the picture ", file, ": ",
                                  stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    }
    // Stored even when loading failed, so that the file is not opened again and the warning is not
    // repeated on each frame.
    textures_.emplace(contentPath, tex);
    return tex;
}

// One whole frame into the framebuffer bound on entry, which is bound again at the end. The
// methods it calls read view_ and the members set on the way, so the sequence here is part of
// their contract.
void GlRenderer::Render(const WindowView& view) {
    view_ = view;
    const int width = view.width, height = view.viewHeight();
    meshesDrawn_ = 0;
    widgetsDrawn_ = 0;
    shadowsDrawn_ = false;
    // The caller may be drawing into a framebuffer of its own instead of the window, so the
    // binding is asked for and not assumed to be 0.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // The world goes to a multisampled picture resolved into the target; the interface is
    // drawn straight onto the target, its own edges already smoothed.
    const bool multisample = quality_ == Quality::High && SceneTarget(view.width, view.height);
    // The sun's depth map before the frame's own target is touched, so the software rasteriser
    // finishes one target before it starts the next.
    SortCameras();
    // Poses are worked out once, ahead of the depth map and the cameras, so that a character and
    // its shadow show the same pose. The sorted cameras must exist before the sun's map, which is
    // made for one of them.
    PoseRigs();
    DrawSunShadow();
    if (multisample) glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    // The world keeps clear of the banners' strips: the viewport starts above the bottom strip and
    // has the view's height, not the window's.
    glViewport(0, view.bottom, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    // A first camera that draws the sky over the whole frame writes every pixel itself: a
    // colour clear before it would be one more pass over four samples a pixel. The banners'
    // strips are no camera's.
    const bool strips = view.bottom > 0 || view.top > 0;
    glClear(!strips && FirstCameraFillsWithSky(width, height)
                ? GL_DEPTH_BUFFER_BIT
                : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (engine::World::current() != nullptr) DrawWorld(width, height);
    if (multisample) {
        // Resolves the samples into the caller's target. A multisampled source needs rectangles of
        // equal size, so the whole window is copied, strips included.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        glBlitFramebuffer(0, 0, view.width, view.height, 0, 0, view.width, view.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (glGetError() != GL_NO_ERROR) {
            // Some targets (a window without alpha) refuse the resolve: draw single-sampled.
            engine::Debug::LogWarning("[Window] multisampling is not possible here; drawn without");
            // Remembered for the renderer's life: from the next frame on SceneTarget refuses at
            // once and the world goes straight to the target.
            msFailed_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            // The caller's target has not been cleared this frame, so colour and depth are both
            // cleared here before the world is drawn a second time. The sun's map is still valid
            // and is used again.
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (engine::World::current() != nullptr) DrawWorld(width, height);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
    // Without a world there is no interface to ask for, and the frame ends as a cleared picture.
    if (engine::World::current() == nullptr) return;
    DrawUi(width, height);
}

// Makes sure the multisampled framebuffer exists at this size, and returns false when it cannot be
// had. The objects are made once and given new storage when the window's size changes.
bool GlRenderer::SceneTarget(int width, int height) {
    if (msFailed_) return false;
    if (msFbo_ != 0 && msWidth_ == width && msHeight_ == height) return true;
    if (msFbo_ == 0) {
        glGenFramebuffers(1, &msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glGenRenderbuffers(1, &msDepth_);
    }
    // Setting up binds the new framebuffer, so the caller's is noted and put back before any
    // result is returned.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, width,
                                     height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    // Some drivers offer no such target. The size is recorded only after success, and msFailed_
    // stops further attempts.
    if (!ok) {
        engine::Debug::LogWarning("[Window] no multisampled framebuffer; drawn without");
        msFailed_ = true;
        return false;
    }
    msWidth_ = width, msHeight_ = height;
    return true;
}

// Creates the sun's depth map on first use. Afterwards shadowFbo_ says that it was tried and
// shadowSize_ whether it worked: 0 means no shadows for the renderer's life.
bool GlRenderer::ShadowTarget() {
    if (shadowFbo_ != 0) return shadowSize_ > 0;
    glGenFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Turns a lookup into a comparison, as sampler2DShadow requires: 1 where the point is no
    // farther from the sun than the stored depth, 0 where something is in front. With linear
    // filtering the results of neighbouring texels are blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; desktop
    // OpenGL can otherwise call the framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    if (!ok) engine::Debug::LogWarning("[Window] no shadow map framebuffer; drawn without shadows");
    shadowSize_ = ok ? kShadowSize : 0;
    return ok;
}

void GlRenderer::DrawShadowMap(const engine::Camera& cam, engine::Vector3 lightDir) {
    // The map covers a square around the part of the street the camera looks at: nearer for
    // the wide view, farther out through the scope.
    const engine::Transform* t = cam.transform();
    // The field of view is held to at least 1 degree, so the division below has a tangent above
    // zero.
    const float halfFov = std::max(1.0f, cam.fieldOfView) * 0.5f * engine::Mathf::Deg2Rad;
    // How far ahead the map is centred. A 60 degree view gives 11 / 0.577 = 19 m, a 10 degree one
    // 125.7, cut to 120 m, and a very wide one no less than 15 m.
    const float reach = std::clamp(11.0f / std::tan(halfFov), 15.0f, 120.0f);
    const engine::Vector3 focus = t->position() + t->forward() * reach;
    const engine::Vector3 f = lightDir;
    // A light shining almost straight down is nearly parallel to the world's up, and the cross
    // product would shrink to nothing. The x axis takes its place then.
    const engine::Vector3 up =
        std::fabs(f.y) > 0.99f ? engine::Vector3(1, 0, 0) : engine::Vector3(0, 1, 0);
    const engine::Vector3 r = engine::Vector3::Cross(up, f).normalized();
    const engine::Vector3 u = engine::Vector3::Cross(f, r);
    // Whole texels only, so the edges of shadows do not crawl as the camera turns.
    const float texel = 2.0f * kShadowRadius / static_cast<float>(kShadowSize);
    // The focus is moved down to a whole texel along both sides of the map: 10.10 m becomes 161 *
    // 0.0625 = 10.0625 m.
    const float fr = std::floor(engine::Vector3::Dot(focus, r) / texel) * texel;
    const float fu = std::floor(engine::Vector3::Dot(focus, u) / texel) * texel;
    const float ff = engine::Vector3::Dot(focus, f);
    // The depth range along the light, centred on the focus. Things up to 75 m nearer to the sun
    // than the focus still cast a shadow into the picture, and ones beyond that are cut off.
    constexpr float kDepth = 150.0f;
    // The light's view matrix, written by hand: right, up and backwards as rows, since the view
    // looks along -z as OpenGL's does. The offset in z puts the focus at -75, half way through the
    // range.
    engine::Matrix4x4 view = engine::Matrix4x4::identity;
    for (int c = 0; c < 3; ++c) {
        view(0, c) = r[c];
        view(1, c) = u[c];
        view(2, c) = -f[c];
    }
    view(0, 3) = -fr;
    view(1, 3) = -fu;
    view(2, 3) = ff - kDepth * 0.5f;
    // Kept as a member: the lit shaders use it to find a point in the map, and CollectRenderers to
    // tell which objects can receive a shadow.
    lightViewProj_ = engine::Matrix4x4::Ortho(-kShadowRadius, kShadowRadius, -kShadowRadius,
                                              kShadowRadius, 0.0f, kDepth) *
                     view;

    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    // The viewport stays at the map's size after this method; Render sets its own before it draws
    // the scene.
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep faces, so that a lit
    // surface does not shadow itself in stripes. The shader's own bias adds to this; too much of
    // either detaches shadows from their objects.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depthProgram_);
    // Pass 0 holds the opaque things, so see-through ones cast no shadow.
    DrawRenderers(cam, lightViewProj_, 0, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

// Fills what the opaque scene has left open. It belongs after the opaque pass and before the
// see-through one, so that glass blends over the sky behind it.
void GlRenderer::DrawSky(const engine::Camera& cam, engine::Vector3 lightDir) {
    // The sky lies at infinity: the view's rotation only, so the far points stay exact.
    engine::Matrix4x4 view = cam.worldToCameraMatrix();
    view(0, 3) = view(1, 3) = view(2, 3) = 0.0f;
    // The inverse turns points on the screen back into directions. With the translation removed
    // above, the camera's position does not enter into it.
    const engine::Matrix4x4 inv = (cam.projectionMatrix() * view).inverse();
    const bool fast = quality_ == Quality::Low;
    glUseProgram(fast ? fastSkyProgram_ : skyProgram_);
    glUniformMatrix4fv(fast ? uFastSkyInv_ : uSkyInv_, 1, GL_FALSE, inv.m);
    // Light directions point away from the sun, the shader wants the way towards it, hence the
    // signs.
    glUniform3f(fast ? uFastSkySun_ : uSkySun_, -lightDir.x, -lightDir.y, -lightDir.z);
    glUniform3f(fast ? uFastSkyZenith_ : uSkyZenith_, kZenith.x, kZenith.y, kZenith.z);
    glUniform3f(fast ? uFastSkyHorizon_ : uSkyHorizon_, kHorizon.x, kHorizon.y, kHorizon.z);
    // Drawn after the opaque scene at the far plane, so only the pixels nothing covers are
    // shaded: with multisampling each one written costs four samples.
    glEnable(GL_DEPTH_TEST);
    // The sky sits at exactly depth 1, the value the buffer was cleared to. A plain "less" test
    // would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    // Only the test is wanted here, not the writing. The mask is turned on again below, as later
    // depth clears obey it too.
    glDepthMask(GL_FALSE);
    if (fast) {
        glBindVertexArray(skyGrid_.vao);
        glDrawArrays(GL_TRIANGLES, 0, skyGrid_.count);
    } else {
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDepthMask(GL_TRUE);
}

// The drawable form of a thing's model, loaded on first use. Null means the table has no model for
// it and its basic shape is drawn. An entry with `failed` set means there should be one but it
// cannot be read, and then nothing is drawn.
const GlRenderer::GpuModel* GlRenderer::ModelOf(const std::string& thing) {
    const std::string* file = engine::ModelTable::Default().FileFor(thing);
    if (file == nullptr) return nullptr;
    auto it = models_.find(*file);
    if (it != models_.end()) return &it->second;
    // The entry goes into the cache before loading, so a failure is remembered and logged once.
    GpuModel& gm = models_[*file];
    std::string error;
    const engine::ModelData* data = engine::ModelLibrary::Default().Get(*file, &error);
    if (data == nullptr) {
        gm.failed = true;
        engine::Debug::LogError("[Window] cannot draw the model ", *file, ": ", error);
        // Keeps the first failure only; later ones reach the log but do not replace it.
        if (modelError_.empty()) modelError_ = *file + ": " + error;
        return &gm;
    }
    // Skinned models keep a copy of their source data, because their vertices are worked out anew
    // from it for each pose.
    if (data->skinned()) gm.skin = std::make_shared<engine::ModelData>(*data);
    for (const engine::ModelData::Node& n : data->nodes) {
        GpuModel::Node node;
        node.name = n.name;
        node.placement = n.placement;
        // Gathers the vertices of all the node's surfaces, so that the closed test can look at the
        // node as one mesh.
        std::vector<float> whole;
        for (const engine::ModelData::Surface& s : n.surfaces) {
            GpuModel::Surface surface;
            BuildMesh(surface.mesh, s.vertices);
            whole.insert(whole.end(), s.vertices.begin(), s.vertices.end());
            surface.color[0] = s.color.r;
            surface.color[1] = s.color.g;
            surface.color[2] = s.color.b;
            // The model's own alpha is not used; when drawing, alpha comes from the renderer's
            // material.
            surface.color[3] = 1.0f;
            node.surfaces.push_back(surface);
        }
        // A node's colours split its closed parts between surfaces: whether its back faces
        // may be culled, and the box the eye must be outside of, are the node's as a whole.
        const bool closed = ClosedAndFacingOut(whole);
        for (GpuModel::Surface& surface : node.surfaces) {
            surface.mesh.closed = closed;
            // Widens every surface's box to the whole node's. Boxes already widened by earlier
            // turns of the loop do no harm, since they lie within that same union.
            for (const GpuModel::Surface& other : node.surfaces) {
                surface.mesh.lo = engine::Vector3::Min(surface.mesh.lo, other.mesh.lo);
                surface.mesh.hi = engine::Vector3::Max(surface.mesh.hi, other.mesh.hi);
            }
        }
        gm.nodes.push_back(std::move(node));
    }
    return &gm;
}

// Poses each enabled renderer that shows a whole rigged model, once a frame. The first rigsPosed_
// entries of rigPoses_ are valid afterwards; any behind them are left from earlier frames and must
// not be read.
void GlRenderer::PoseRigs() {
    rigsPosed_ = 0;
    engine::RenderSystem* rs =
        engine::World::current() != nullptr ? engine::RenderSystem::Find() : nullptr;
    if (rs == nullptr) return;
    for (const engine::Renderer* r : rs->renderers()) {
        const auto* mr = dynamic_cast<const engine::MeshRenderer*>(r);
        if (mr == nullptr || mr->model.empty() || !mr->modelNode.empty() ||
            !mr->isActiveAndEnabled() || RigPose::RigOf(*mr->transform()) == nullptr)
            continue;
        const GpuModel* gm = ModelOf(mr->model);
        if (gm == nullptr || gm->failed || !gm->skin) continue;
        // The pool grows to the largest number of rigs seen and is then reused, which spares the
        // frame new allocations.
        if (rigPoses_.size() <= rigsPosed_) rigPoses_.emplace_back();
        // The count goes up only when a pose was made, so a rig without one leaves its slot to the
        // next.
        if (rigPoses_[rigsPosed_].Pose(*gm->skin, *mr->transform())) ++rigsPosed_;
    }
}

// Skins a model's surfaces on the processor and draws them, for one camera or the sun's map.
// Returns false when this renderer is not the one to draw the body, so the caller does not count
// it.
bool GlRenderer::DrawSkinned(const GpuModel& gm, const engine::MeshRenderer& mr,
                             const engine::Matrix4x4& viewProj, bool shadowPass, float alpha) {
    const engine::ModelData& skin = *gm.skin;
    const engine::Transform* self = mr.transform();
    const engine::Transform* body = self;
    engine::Matrix4x4 modelToWorld = self->localToWorldMatrix();
    if (!mr.modelNode.empty()) {
        // A body's bones each name their node; the root's bone draws the whole skin.
        if (mr.modelNode != skin.joints.front().name || self->parent() == nullptr) return false;
        // The root bone's renderer sits one level below the body, so the parent's frame is the one
        // the pose is measured in.
        body = self->parent();
        modelToWorld = body->localToWorldMatrix();
    }
    // While the body's animator runs, its state's clip poses the drawn mesh; once it is off
    // (a dead body) the ragdoll's bones alone do.
    const std::vector<engine::Matrix4x4>* joints = &skinJoints_;
    for (size_t i = 0; i < rigsPosed_; ++i)
        if (rigPoses_[i].body() == body) joints = &rigPoses_[i].skin();
    // No pose was prepared for this body this frame, so its joints are worked out here into a
    // buffer shared by all such bodies. It holds one body at a time and is used up before the next
    // is drawn.
    if (joints == &skinJoints_) {
        float clipTime = 0.0f;
        const engine::ModelData::Clip* clip = engine::AnimatorClip(skin, *body, clipTime);
        engine::PoseJoints(skin, *body, modelToWorld, skinJoints_, clip, clipTime);
    }
    Lit* lit = nullptr;
    if (shadowPass) {
        glUniformMatrix4fv(uDepthMvp_, 1, GL_FALSE, viewProj.m);
    } else {
        // The skinned vertices are in the world already.
        lit = &UseLit(0);
        static constexpr float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        glUniformMatrix4fv(lit->uMvp, 1, GL_FALSE, viewProj.m);
        glUniformMatrix4fv(lit->uWorld, 1, GL_FALSE, engine::Matrix4x4::identity.m);
        glUniformMatrix3fv(lit->uModel, 1, GL_FALSE, kIdentity3);
    }
    // The drawable nodes were built from the same data in the same order, so one index serves both
    // lists. The double bounds keep a mismatch from reading past either.
    for (size_t n = 0; n < gm.nodes.size() && n < skin.nodes.size(); ++n) {
        const GpuModel::Node& node = gm.nodes[n];
        for (size_t k = 0; k < node.surfaces.size() && k < skin.nodes[n].surfaces.size(); ++k) {
            const GpuModel::Surface& surface = node.surfaces[k];
            // Each surface goes through the shared skinVertices_ and is uploaded before the next
            // one overwrites it. The upload replaces the contents of the buffer BuildMesh sized,
            // so the skinned vertices must not be more than it was built with.
            engine::SkinSurface(skin.nodes[n].surfaces[k], *joints, skinVertices_);
            glBindBuffer(GL_ARRAY_BUFFER, surface.mesh.vbo);
            glBufferSubData(GL_ARRAY_BUFFER, 0,
                            static_cast<GLsizeiptr>(skinVertices_.size() * sizeof(float)),
                            skinVertices_.data());
            if (lit != nullptr)
                glUniform4f(lit->uColor, surface.color[0], surface.color[1], surface.color[2],
                            alpha);
            glBindVertexArray(surface.mesh.vao);
            glDrawArrays(GL_TRIANGLES, 0, surface.mesh.count);
        }
    }
    return true;
}

// Fills drawList_ with what this camera and pass should draw, in drawing order. The list is a
// member reused by every call and is overwritten by the next. Callers have made sure that the
// render system exists.
void GlRenderer::CollectRenderers(const engine::Camera& cam, const engine::Matrix4x4& viewProj,
                                  int pass, bool shadowPass) {
    drawList_.clear();
    engine::RenderSystem* rs = engine::RenderSystem::Find();
    const Frustum frustum(viewProj);
    // What lies outside the sun's depth map can receive no shadow from it: the plain shader
    // draws it the same without the lookups.
    const Frustum sunMap(lightViewProj_);
    const bool shadowed = !shadowPass && litState_.variant == kShadowed;
    const engine::Vector3 eye = cam.transform()->position();
    for (const engine::Renderer* r : rs->renderers()) {
        const auto* mr = dynamic_cast<const engine::MeshRenderer*>(r);
        if (mr == nullptr) continue;
        const engine::Color& color = mr->material.color;
        // Pass 0 takes opaque things and pass 1 see-through ones, split at an alpha of 0.999. So
        // every visible renderer belongs to exactly one pass, and one with an alpha of 0 to none.
        if ((color.a < 0.999f) != (pass == 1) || color.a <= 0.0f) continue;
        if (!cam.DrawsLayer(mr->gameObject()->layer)) continue;
        const engine::Bounds bounds = mr->bounds();
        // The box is tested against the frustum of the matrix given, so the same code culls for a
        // camera and for the sun's map.
        if (!frustum.Sees(bounds)) continue;
        DrawItem item;
        item.renderer = mr;
        item.surface = SurfaceOf(mr->gameObject()->name);
        // Ground and roads only receive: they lie under everything, and leaving them out of
        // the sun's depth map saves filling it edge to edge.
        const bool floor = item.surface == 2 || item.surface == 3;
        if (shadowPass && floor) continue;
        // Only the shadowed variant looks at this flag, so without shadows it may as well be true
        // and the second test is saved.
        item.inSunMap = !shadowed || sunMap.Sees(bounds);
        // Opaque things nearest first and the floors under them last, so that the rasteriser
        // rejects by depth the pixels of whatever lies behind instead of shading them twice.
        // See-through ones keep their order.
        item.key = pass == 1 || shadowPass ? static_cast<float>(drawList_.size())
                                           : bounds.SqrDistance(eye) + (floor ? 1e30f : 0.0f);
        drawList_.push_back(item);
    }
    // The sun's map keeps the collecting order, as it shades no pixels worth saving. Adding 1e30
    // swallows any real distance in a float, so floors all get the same key: they come last, in no
    // particular order among themselves.
    if (pass == 0 && !shadowPass)
        std::sort(drawList_.begin(), drawList_.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
}

// Changes OpenGL's culling only when it differs from the last call. States are -1 unknown, 0 off,
// 1 on with counter-clockwise fronts and 2 on with clockwise ones. Code that touches these
// settings directly makes the remembered state wrong.
void GlRenderer::SetCulling(bool cull, bool clockwiseFronts) {
    const int state = cull ? (clockwiseFronts ? 2 : 1) : 0;
    if (state == cullState_) return;
    if (state == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        // Culling is switched on only when it was off or unknown; going from one front order to
        // the other needs glFrontFace alone.
        if (cullState_ <= 0) glEnable(GL_CULL_FACE);
        glFrontFace(clockwiseFronts ? GL_CW : GL_CCW);
    }
    cullState_ = state;
}

// Draws everything one pass of a camera sees, into the viewport and with the depth and blend
// settings the caller has made. The shadow pass uses the depth program the caller has bound and
// sets only its matrix.
void GlRenderer::DrawRenderers(const engine::Camera& cam, const engine::Matrix4x4& viewProj,
                               int pass, bool shadowPass) {
    CollectRenderers(cam, viewProj, pass, shadowPass);
    const engine::Vector3 eye = cam.transform()->position();
    // Back faces of a closed mesh lie behind its front faces whenever the eye is outside it;
    // the margin keeps them where the near plane could cut a front face open. See-through
    // meshes show their back faces, and the sun's map keeps the nearest faces either way.
    const bool mayCull = pass == 0;
    // Twice the near distance, so that the eye counts as outside a box only when the near plane is
    // clear of it as well.
    const float margin = cam.nearClipPlane * 2.0f;
    // Other code has drawn since the last call, so the state is declared unknown and the next line
    // really sets it.
    cullState_ = -1;
    SetCulling(false, false);
    for (const DrawItem& item : drawList_) {
        const engine::MeshRenderer* mr = item.renderer;
        const engine::Color& color = mr->material.color;
        engine::Matrix4x4 world = mr->transform()->localToWorldMatrix();
        // What a posed character holds or wears goes where its pose carries it.
        for (size_t i = 0; i < rigsPosed_; ++i) {
            engine::Matrix4x4 carry;
            if (rigPoses_[i].Carry(*mr->transform(), carry)) {
                world = carry * world;
                break;
            }
        }
        Lit* lit = nullptr;
        if (!shadowPass) {
            lit = &UseLit(item.surface, item.inSunMap);
            glUniform4f(lit->uColor, color.r, color.g, color.b, color.a);
        }
        auto drawMatrix = [&](const Mesh& mesh, const engine::Matrix4x4& model) {
            const engine::Matrix4x4 mvp = viewProj * model;
            bool cull = false;
            // Sunlight comes from outside the scene, so in the depth pass each closed mesh may be
            // culled. For a camera the eye must be outside the box: from within a closed mesh
            // there would be only back faces to see, and the room would vanish.
            if (mayCull && mesh.closed) {
                cull = shadowPass || !BoxAround(model, mesh.lo, mesh.hi).Contains(eye, margin);
            }
            // Counter-clockwise meshes face the eye clockwise on the screen wherever the
            // whole transform keeps the sign of a right-handed view's (the engine's camera
            // flips its z, a mirrored object flips again).
            SetCulling(cull, mvp.determinant() > 0.0f);
            if (shadowPass) {
                glUniformMatrix4fv(uDepthMvp_, 1, GL_FALSE, mvp.m);
            } else {
                // Normals go through the inverse transpose so that squashed shapes keep
                // their shading.
                const engine::Matrix4x4 inv = model.inverse();
                // The inverse's rows are written where OpenGL expects columns, which transposes
                // it. A shape squashed to half its height gets its normals' y doubled before the
                // shader normalises them, and they stand upright on the flattened surface again.
                const float n[9] = {inv(0, 0), inv(0, 1), inv(0, 2), inv(1, 0), inv(1, 1),
                                    inv(1, 2), inv(2, 0), inv(2, 1), inv(2, 2)};
                glUniformMatrix4fv(lit->uMvp, 1, GL_FALSE, mvp.m);
                glUniformMatrix4fv(lit->uWorld, 1, GL_FALSE, model.m);
                glUniformMatrix3fv(lit->uModel, 1, GL_FALSE, n);
            }
            glBindVertexArray(mesh.vao);
            glDrawArrays(GL_TRIANGLES, 0, mesh.count);
        };
        // Places a basic shape: scaled to its size first, then moved by its centre, then carried
        // into the world by the object's matrix.
        auto draw = [&](const Mesh& mesh, engine::Vector3 offset, engine::Vector3 scale) {
            drawMatrix(mesh, world * engine::Matrix4x4::Translate(offset) *
                                 engine::Matrix4x4::Scale(scale));
        };
        const engine::Vector3 s = mr->size, c = mr->center;
        if (!mr->model.empty()) {
            const GpuModel* gm = ModelOf(mr->model);
            // Some renderers are there just for things without a model. Once the table names one,
            // even one that cannot be read, they are left out.
            if (gm != nullptr && mr->drawOnlyWithoutModel) continue;
            if (gm != nullptr && !mr->drawOnlyWithoutModel) {
                // A model that cannot be read is left out altogether; the error has been logged,
                // and no basic shape covers it up.
                if (gm->failed) continue;
                if (gm->skin) {
                    // Posed vertices carry no closed-mesh promise: both faces, whatever the
                    // draw before this one culled.
                    SetCulling(false, false);
                    if (DrawSkinned(*gm, *mr, viewProj, shadowPass, color.a) && !shadowPass)
                        ++meshesDrawn_;
                    continue;
                }
                // The model's own colours; the name's surface pattern would paint over them.
                if (!shadowPass) lit = &UseLit(0);
                // A bone draws its own node in its own frame; otherwise the model's nodes
                // where it places them, stretched to the shape's box for a map piece.
                const engine::Matrix4x4 base =
                    mr->modelFitsSize
                        ? world * engine::Matrix4x4::Translate(c) * engine::Matrix4x4::Scale(s)
                        : world;
                const bool oneNode = !mr->modelNode.empty();
                for (const GpuModel::Node& node : gm->nodes) {
                    // Node names need not be unique as far as this loop goes: every node with the
                    // name asked for is drawn.
                    if (oneNode && node.name != mr->modelNode) continue;
                    const engine::Matrix4x4 nodeModel = oneNode ? base : base * node.placement;
                    for (const GpuModel::Surface& surface : node.surfaces) {
                        if (!shadowPass)
                            glUniform4f(lit->uColor, surface.color[0], surface.color[1],
                                        surface.color[2], color.a);
                        drawMatrix(surface.mesh, nodeModel);
                    }
                }
                // Counts renderers and not draw calls, so a model with many surfaces adds one. The
                // depth pass is not counted.
                if (!shadowPass) ++meshesDrawn_;
                continue;
            }
        }
        // Reached when no model is named or the table has none for the name.
        switch (mr->shape) {
            case engine::PrimitiveType::Cube:
                draw(cube_, c, s);
                break;
            case engine::PrimitiveType::Sphere:
                draw(sphere_, c, s);
                break;
            case engine::PrimitiveType::Cylinder:
                draw(cylinder_, c, s);
                break;
            // The sheet has no thickness, so its y scale is set to 1. A size of 0 there would make
            // the matrix singular, and the normals need its inverse.
            case engine::PrimitiveType::Plane:
                draw(plane_, c, engine::Vector3(s.x, 1.0f, s.z));
                break;
            case engine::PrimitiveType::Quad:
                draw(quad_, c, engine::Vector3(s.x, s.y, 1.0f));
                break;
            // Built from a cylinder and two spheres; size.y is the full height and size.x the
            // diameter. With 0.5 by 1.8 the body is 1.3 high and the caps sit at 0.65 above and
            // below the centre, so the ends reach 0.9. A capsule lower than it is wide gets no
            // body and caps squashed to its height.
            case engine::PrimitiveType::Capsule: {
                const float body = std::max(0.0f, s.y - s.x);
                const float cap = std::min(s.x, s.y);
                draw(cylinder_, c, engine::Vector3(s.x, body, s.z));
                draw(sphere_, c + engine::Vector3(0, body * 0.5f, 0),
                     engine::Vector3(s.x, cap, s.z));
                draw(sphere_, c - engine::Vector3(0, body * 0.5f, 0),
                     engine::Vector3(s.x, cap, s.z));
                break;
            }
        }
        if (!shadowPass) ++meshesDrawn_;
    }
    // Leaves culling off, as the sky and the interface expect.
    SetCulling(false, false);
}

// Fills cameras_ for this frame, lowest depth first; with no world or no render system the list is
// left empty and the loops over it do nothing.
void GlRenderer::SortCameras() {
    cameras_.clear();
    engine::RenderSystem* rs =
        engine::World::current() != nullptr ? engine::RenderSystem::Find() : nullptr;
    if (rs == nullptr) return;
    // Draw order by depth, ties in enabling order. Cameras are few: an insertion sort keeps
    // the frame free of the temporary buffer a library stable sort allocates.
    cameras_.assign(rs->cameras().begin(), rs->cameras().end());
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
}

// The rectangle of the framebuffer a camera draws to, in OpenGL's pixels with the bottom strip
// added. With a Screen 1920 wide and a framebuffer of 960, x and width are halved. False means
// nothing would be visible; the outputs are set all the same.
bool GlRenderer::CameraViewport(const engine::Camera& cam, int width, int height, int& x, int& y,
                                int& w, int& h) const {
    // Cameras lay out for engine::Screen; a framebuffer of another size (a scaled display)
    // stretches their viewports to it.
    const float sx =
        static_cast<float>(width) / static_cast<float>(std::max(1, engine::Screen::width));
    const float sy =
        static_cast<float>(height) / static_cast<float>(std::max(1, engine::Screen::height));
    const engine::Rect pr = cam.pixelRect();
    x = static_cast<int>(pr.x * sx), y = static_cast<int>(pr.y * sy) + view_.bottom;
    w = static_cast<int>(pr.width * sx), h = static_cast<int>(pr.height * sy);
    return w > 0 && h > 0;
}

// Looks at the first camera DrawWorld will draw, and so has to pass over the same ones: disabled,
// shown in a widget, or without a visible rectangle. If the two rules drift apart, a frame could
// keep old colours.
bool GlRenderer::FirstCameraFillsWithSky(int width, int height) const {
    for (const engine::Camera* cam : cameras_) {
        int x = 0, y = 0, w = 0, h = 0;
        if (!cam->isActiveAndEnabled() || cam->drawnInWidget ||
            !CameraViewport(*cam, width, height, x, y, w, h))
            continue;
        return cam->clearFlags == engine::CameraClearFlags::Skybox && x <= 0 && y <= view_.bottom &&
               x + w >= width && y + h >= height + view_.bottom;
    }
    return false;
}

// Settles the frame's sun direction and light in members for DrawWorld and, at high quality, draws
// its depth map. It runs before the scene's target is bound for drawing.
void GlRenderer::DrawSunShadow() {
    shadowsDrawn_ = false;
    engine::RenderSystem* rs =
        engine::World::current() != nullptr ? engine::RenderSystem::Find() : nullptr;
    if (rs == nullptr) return;
    engine::Vector3& lightDir = sunDir_;
    // The direction and, set below, the light used when the scene has no sun. Such a light casts
    // no shadow.
    lightDir = engine::Vector3(0.35f, -1.0f, 0.45f).normalized();
    engine::Vector3& sun = sunLight_;
    sun = engine::Vector3(0.75f, 0.75f, 0.72f);
    bool hasSun = false;
    // The first enabled directional light counts as the sun and any others are ignored.
    for (const engine::Light* l : rs->lights())
        if (l->type == engine::LightType::Directional && l->isActiveAndEnabled()) {
            lightDir = l->transform()->forward();
            sun = ToLinear(l->color) * l->intensity;
            hasSun = true;
            break;
        }
    if (!hasSun) sun = engine::Vector3(0.6f, 0.6f, 0.58f);

    // One sun shadow map a frame, for the first camera that looks at the outdoors.
    bool shadows = false;
    if (quality_ == Quality::High && hasSun)
        for (engine::Camera* cam : cameras_)
            if (cam->isActiveAndEnabled() && cam->clearFlags == engine::CameraClearFlags::Skybox) {
                if (ShadowTarget()) {
                    DrawShadowMap(*cam, lightDir);
                    shadows = true;
                }
                // Stops at the first sky camera whether or not the map could be made, so one frame
                // holds at most one shadow pass.
                break;
            }
    shadowsDrawn_ = shadows;
}

// Draws the cameras in depth order, each with its clear, its opaque things, the sky and the
// see-through things. On the way out it undoes its bindings and leaves unit 0 active for the
// interface.
void GlRenderer::DrawWorld(int width, int height) {
    engine::RenderSystem* rs = engine::RenderSystem::Find();
    if (rs == nullptr) return;

    const engine::Vector3 lightDir = sunDir_, sun = sunLight_;
    const bool shadows = shadowsDrawn_;

    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, detailTex_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, noiseTex_);
    glActiveTexture(GL_TEXTURE0);
    // With no shadow this frame nothing is bound; the variants used then do not sample the map.
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    bool shadowedCamera = shadows;
    bool first = true;
    for (engine::Camera* cam : cameras_) {
        if (!cam->isActiveAndEnabled()) continue;
        if (cam->drawnInWidget) continue;  // drawn with the interface, in its widget
        int vx = 0, vy = 0, vw = 0, vh = 0;
        if (!CameraViewport(*cam, width, height, vx, vy, vw, vh)) continue;
        // The frame's own clear left depth at the far plane: a first camera over all of it
        // need not clear it again.
        const bool freshFrame =
            first && vx <= 0 && vy <= 0 && vx + vw >= width && vy + vh >= height;
        first = false;
        glViewport(vx, vy, vw, vh);
        // glClear ignores the viewport but obeys the scissor box, so this limits a camera's clear
        // to its own rectangle.
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        const bool outdoor = cam->clearFlags == engine::CameraClearFlags::Skybox;
        // A sky camera clears depth alone, as the sky will write the colour of each open pixel.
        // Depth keeps the colours of the cameras before it, and Nothing keeps their depth too, so
        // their things can still hide its own.
        switch (cam->clearFlags) {
            case engine::CameraClearFlags::Skybox:
                if (!freshFrame) glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case engine::CameraClearFlags::SolidColor:
                glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b,
                             1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case engine::CameraClearFlags::Depth:
                if (!freshFrame) glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case engine::CameraClearFlags::Nothing:
                break;
        }
        glDisable(GL_SCISSOR_TEST);
        const engine::Vector3 eye = cam->transform()->position();
        // Outdoors the sun is stronger against the sky's ambient; a showcase keeps the old
        // even studio light.
        const engine::Vector3 light = outdoor ? sun * 1.15f : sun * 0.87f;
        ++litStamp_;
        litState_.lightDir = lightDir;
        litState_.light = light;
        litState_.eye = eye;
        litState_.outdoor = outdoor;
        // The shadow map was made for the first sky camera; later ones (a kill camera over
        // it) look elsewhere.
        litState_.variant = quality_ == Quality::Low    ? kFast
                            : outdoor && shadowedCamera ? kShadowed
                                                        : kPlain;
        // Cleared at the first sky camera drawn, so the next one gets the plain variant.
        if (outdoor) shadowedCamera = false;
        const engine::Matrix4x4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();

        // Opaque first, then see-through surfaces over them without writing depth.
        DrawRenderers(*cam, viewProj, 0, false);
        if (outdoor) DrawSky(*cam, lightDir);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through surfaces are still hidden by opaque ones in front but do not hide each
        // other. The mask is restored right after, since the next camera's depth clear depends on
        // it.
        glDepthMask(GL_FALSE);
        DrawRenderers(*cam, viewProj, 1, false);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    // The interface is layered by drawing order, and a depth test would interfere with it.
    glDisable(GL_DEPTH_TEST);
    glViewport(0, view_.bottom, width, height);
}

// Called back by ImGui in the middle of drawing the interface, so a showcase appears at its
// widget's place among the layers. It is free to change OpenGL's state: DrawUi queues a reset
// right behind it.
void GlRenderer::DrawCameraInWidget(engine::Camera& cam, const engine::UiDrawItem& item) {
    // The box round the four corners; a turned widget gets an upright viewport that encloses it.
    // Interface and OpenGL both count y upwards, so nothing is flipped, only the bottom strip is
    // added.
    float x0 = item.corners[0].x, y0 = item.corners[0].y, x1 = x0, y1 = y0;
    for (const engine::Vector3& c : item.corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    const int vx = static_cast<int>(x0), vy = static_cast<int>(y0) + view_.bottom;
    const int vw = static_cast<int>(x1 - x0), vh = static_cast<int>(y1 - y0);
    if (vw <= 0 || vh <= 0) return;
    // The camera takes on the widget's proportions, so the picture is not stretched. This has to
    // come before its projection matrix is read.
    cam.SetAspect(static_cast<float>(vw) / static_cast<float>(vh));
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    if (cam.clearFlags == engine::CameraClearFlags::SolidColor) {
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Any other kind of clear leaves the colour alone, so the interface already drawn shows
        // behind the object.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // ImGui draws with blending on and depth off; opaque meshes need the opposite. See-through
    // renderers are not drawn in a widget, as only pass 0 follows.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The studio light of a showcase: no sky, no shadow.
    ++litStamp_;
    litState_.lightDir = engine::Vector3(0.35f, -1.0f, 0.45f).normalized();
    litState_.light = engine::Vector3(0.95f, 0.93f, 0.9f);
    litState_.eye = cam.transform()->position();
    litState_.outdoor = false;
    litState_.variant = quality_ == Quality::Low ? kFast : kPlain;
    const engine::Matrix4x4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    DrawRenderers(cam, viewProj, 0, false);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Lays out the interface as ImGui draw lists and sends them off in one go. The game's widgets use
// the background list; banners, toasts and dialogs use the foreground list and so end up above
// everything, the frame time window included.
void GlRenderer::DrawUi(int width, int height) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(imgui_));
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui insists on a step above zero. A constant keeps the drawing independent of how long the
    // frame really took.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // Fans of triangles make the radial fills; feathered edges would show their seams.
    dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // The interface's y runs upwards and ImGui's downwards; the drawing methods and the hit tests
    // flip with this height.
    screenHeight_ = height;

    if (engine::UiSystem* ui = engine::World::current()->GetSystem<engine::UiSystem>()) {
        // Items are drawn in the order of this list, later ones over earlier ones.
        ui->BuildDrawList(items_);
        const float h = static_cast<float>(height);
        // Reserved once: the callbacks hold pointers into it until the list is drawn.
        if (widgetCameras_.capacity() == 0) widgetCameras_.reserve(kWidgetCameras);
        widgetCameras_.clear();
        engine::RenderSystem* rs = engine::RenderSystem::Find();
        for (const engine::UiDrawItem& item : items_) {
            if (rs != nullptr)
                for (engine::Camera* cam : rs->cameras())
                    if (cam->drawnInWidget && cam->drawnInWidget.get() == item.gameObject &&
                        cam->isActiveAndEnabled() &&
                        widgetCameras_.size() < widgetCameras_.capacity()) {
                        // The size test before this matters: growing past the reserved capacity
                        // would move the entries, and callbacks already queued would point at
                        // freed memory. Cameras beyond the limit are not shown.
                        widgetCameras_.push_back({this, cam, item});
                        // Only queued here; it runs inside ImGui_ImplOpenGL3_RenderDrawData at
                        // this place in the order. The lambda captures nothing, so it reaches the
                        // renderer through the entry's own pointer.
                        dl->AddCallback(
                            [](const ImDrawList*, const ImDrawCmd* cmd) {
                                auto* w = static_cast<WidgetCamera*>(cmd->UserCallbackData);
                                w->self->DrawCameraInWidget(*w->camera, w->item);
                            },
                            &widgetCameras_.back());
                        dl->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
                    }
            // Skipped when all but invisible. The cameras come before this test, so a widget with
            // a clear colour still shows its camera.
            if (item.color.a <= 0.002f) continue;
            if (item.hasClip) {
                if (item.clip.width <= 0.0f || item.clip.height <= 0.0f) continue;
                // Flips the clip rectangle: in a view 1080 high, a clip at y 100 and 200 high runs
                // from 780 to 980 in ImGui's coordinates. The final false replaces the current
                // clip instead of cutting it down further.
                dl->PushClipRect(ImVec2(item.clip.x, h - item.clip.y - item.clip.height),
                                 ImVec2(item.clip.x + item.clip.width, h - item.clip.y), false);
            } else {
                dl->PushClipRect(ImVec2(0, 0), io.DisplaySize, false);
            }
            if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
                DrawText(dl, item, *text);
            } else if (const auto* image = dynamic_cast<const engine::Image*>(item.graphic)) {
                DrawImage(dl, item, *image);
            } else {
                // Any other graphic is drawn as its plain rectangle in the item's colour.
                const float hh = h;
                auto p = [hh](const engine::Vector3& v) { return ImVec2(v.x, hh - v.y); };
                dl->AddQuadFilled(p(item.corners[0]), p(item.corners[1]), p(item.corners[2]),
                                  p(item.corners[3]), ToU32(item.color));
            }
            dl->PopClipRect();
            ++widgetsDrawn_;
        }
    }
    DrawBanners(ImGui::GetForegroundDrawList());
    DrawPlatform(ImGui::GetForegroundDrawList(), width, height);
    if (showOverlay) DrawOverlay();
    ImGui::Render();
    // The interface was laid out in the view's pixels; the whole window is drawn, the view's
    // top row at the top strip's foot.
    ImDrawData* data = ImGui::GetDrawData();
    // Shifts the finished drawing without touching its coordinates: with a top strip of 50 pixels,
    // y 0 of the view lands on row 50 of the window, and the strip itself is reached with negative
    // y.
    data->DisplayPos = ImVec2(0.0f, -static_cast<float>(view_.top));
    data->DisplaySize = ImVec2(static_cast<float>(view_.width), static_cast<float>(view_.height));
    ImGui_ImplOpenGL3_RenderDrawData(data);
    // The context that was current on entry comes back once the draw data has been used, as that
    // belongs to this renderer's context.
    if (previous != nullptr && previous != imgui_) ImGui::SetCurrentContext(previous);
}

// Draws an image item by the first case that fits: the scope or the crosshair drawn from lines, a
// picture that is filled along an axis, cut in nine or whole, and finally a coloured shape that
// also serves radial fills.
void GlRenderer::DrawImage(ImDrawList* dl, const engine::UiDrawItem& item,
                           const engine::Image& image) {
    const float h = static_cast<float>(screenHeight_);
    const engine::Vector3* c = item.corners;
    // A point of the rectangle by its fractions across (u, from the left) and up (v).
    auto at = [c, h](float u, float v) {
        const engine::Vector3 p = c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v;
        return ImVec2(p.x, h - p.y);
    };
    engine::Color color = item.color;
    const engine::Sprite& sprite = image.sprite;
    const std::string& name = sprite.name();
    if (sprite && name == "scope_sniper") {
        // The scope: dark all round a clear circle, with the reticle over it.
        const ImVec2 lo = at(0, 0), hi = at(1, 1);
        const ImVec2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
        const float w = std::fabs(hi.x - lo.x), hgt = std::fabs(hi.y - lo.y);
        // The clear circle's radius and a ring that reaches past the corners. For 1920 by 1080
        // these are 497 and 1103 pixels, the corners being 1101 from the centre.
        const float inner = 0.46f * std::min(w, hgt);
        const float outer = 0.5f * std::sqrt(w * w + hgt * hgt) + 2.0f;
        // A ring drawn as one very thick circle: its line runs half way between the two radii and
        // is as wide as their difference, so it covers exactly from inner to outer.
        dl->AddCircle(centre, (inner + outer) * 0.5f, ToU32(engine::Color(0, 0, 0, 1)), 96,
                      outer - inner);
        const ImU32 ink = ToU32(engine::Color(0, 0, 0, std::min(1.0f, color.a + 0.1f)));
        dl->AddCircle(centre, inner, ink, 96, 3.0f);
        dl->AddLine(ImVec2(centre.x - inner, centre.y), ImVec2(centre.x + inner, centre.y), ink,
                    1.5f);
        dl->AddLine(ImVec2(centre.x, centre.y - inner), ImVec2(centre.x, centre.y + inner), ink,
                    1.5f);
        // Marks every 12 percent of the radius along both lines, four to each side, out to 48
        // percent. The middle is left to the red dot.
        for (int i = -4; i <= 4; ++i) {
            if (i == 0) continue;
            const float d = inner * 0.12f * static_cast<float>(i);
            dl->AddCircleFilled(ImVec2(centre.x + d, centre.y), 2.5f, ink);
            dl->AddCircleFilled(ImVec2(centre.x, centre.y + d), 2.5f, ink);
        }
        dl->AddCircleFilled(centre, 2.0f, ToU32(engine::Color(0.9f, 0.1f, 0.1f, 1)));
        return;
    }
    if (sprite && name == "crosshair") {
        const ImVec2 lo = at(0, 0), hi = at(1, 1);
        const ImVec2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
        const float r = 0.5f * std::min(std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y));
        const ImU32 col = ToU32(color);
        // The arms start at 30 percent of the radius, which leaves the target visible round the
        // dot.
        const float gap = r * 0.3f;
        dl->AddLine(ImVec2(centre.x - r, centre.y), ImVec2(centre.x - gap, centre.y), col, 2.0f);
        dl->AddLine(ImVec2(centre.x + gap, centre.y), ImVec2(centre.x + r, centre.y), col, 2.0f);
        dl->AddLine(ImVec2(centre.x, centre.y - r), ImVec2(centre.x, centre.y - gap), col, 2.0f);
        dl->AddLine(ImVec2(centre.x, centre.y + gap), ImVec2(centre.x, centre.y + r), col, 2.0f);
        dl->AddCircleFilled(centre, 2.0f, col);
        return;
    }
    const unsigned tex = sprite && sprite.hasTexture() ? Texture(sprite.texturePath()) : 0;
    if (tex != 0) {
        const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex));
        const ImU32 tint = ToU32(color);
        // Image rows start at the top: v of the picture runs down.
        auto quad = [&](float u0, float v0, float u1, float v1, float s0, float t0, float s1,
                        float t1) {
            dl->AddImageQuad(id, at(u0, v0), at(u0, v1), at(u1, v1), at(u1, v0),
                             ImVec2(s0, 1.0f - t0), ImVec2(s0, 1.0f - t1), ImVec2(s1, 1.0f - t1),
                             ImVec2(s1, 1.0f - t0), tint);
        };
        const float f = image.fillAmount();
        using FM = engine::Image::FillMethod;
        // A partial fill along one axis shows a slice of the picture. The same fractions cut the
        // rectangle and the picture, so a bar is uncovered and not squeezed.
        if (image.type == engine::Image::Type::Filled && f < 1.0f &&
            (image.fillMethod == FM::Horizontal || image.fillMethod == FM::Vertical)) {
            if (f <= 0.0f) return;
            // Origin 1 fills from the right or the top: at 0.25 it covers 0.75 to 1, where any
            // other origin covers 0 to 0.25.
            const float a0 = image.fillOrigin == 1 ? 1.0f - f : 0.0f, a1 = a0 + f;
            if (image.fillMethod == FM::Horizontal)
                quad(a0, 0, a1, 1, a0, 0, a1, 1);
            else
                quad(0, a0, 1, a1, 0, a0, 1, a1);
            return;
        }
        const engine::Vector4 b = sprite.border();  // left, bottom, right, top in pixels
        const engine::Vector2 size = sprite.size();
        if (image.type == engine::Image::Type::Sliced && size.x > 0 && size.y > 0 &&
            (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0)) {
            // Nine parts: the corners keep their size on screen, edges and middle stretch.
            const engine::Vector3 across = c[3] - c[0], up = c[1] - c[0];
            const float w = across.magnitude(), h = up.magnitude();
            if (w <= 0.0f || h <= 0.0f) return;
            // Border widths as fractions of the widget, each held to half so that opposite borders
            // cannot overlap. A border of 20 pixels is 0.1 of a widget 200 wide and is cut to 0.5
            // on one 30 wide. The picture's fractions below use the sprite's own size, so the two
            // differ whenever the widget is stretched.
            const float us[4] = {0, std::min(0.5f, b.x / w), 1 - std::min(0.5f, b.z / w), 1};
            const float vs[4] = {0, std::min(0.5f, b.y / h), 1 - std::min(0.5f, b.w / h), 1};
            const float ss[4] = {0, b.x / size.x, 1 - b.z / size.x, 1};
            const float ts[4] = {0, b.y / size.y, 1 - b.w / size.y, 1};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // An image may ask for its frame alone, without the middle part.
                    if (i == 1 && j == 1 && !image.fillCenter) continue;
                    quad(us[i], vs[j], us[i + 1], vs[j + 1], ss[i], ts[j], ss[i + 1], ts[j + 1]);
                }
            return;
        }
        if (image.type != engine::Image::Type::Filled || f >= 1.0f) {
            quad(0, 0, 1, 1, 0, 0, 1, 1);
            return;
        }
        // Radial fills of pictures fall through to the coloured fan below.
    }
    // A sprite without a picture is tinted with its placeholder colour. One whose picture cannot
    // be read keeps the item's colour as it is.
    if (sprite && !sprite.hasTexture()) {
        const engine::Color p = sprite.placeholderColor();
        color = engine::Color(color.r * p.r, color.g * p.g, color.b * p.b, color.a * p.a);
    }
    const ImU32 col = ToU32(color);
    if (image.type != engine::Image::Type::Filled || image.fillAmount() >= 1.0f) {
        dl->AddQuadFilled(at(0, 0), at(0, 1), at(1, 1), at(1, 0), col);
        return;
    }
    const float f = image.fillAmount();
    if (f <= 0.0f) return;
    using FM = engine::Image::FillMethod;
    if (image.fillMethod == FM::Horizontal || image.fillMethod == FM::Vertical) {
        const float a0 = image.fillOrigin == 1 ? 1.0f - f : 0.0f, a1 = a0 + f;
        if (image.fillMethod == FM::Horizontal)
            dl->AddQuadFilled(at(a0, 0), at(a0, 1), at(a1, 1), at(a1, 0), col);
        else
            dl->AddQuadFilled(at(0, a0), at(0, a1), at(1, a1), at(1, a0), col);
        return;
    }
    // Radial fills: a fan from the pivot of the method, swept from the origin's side.
    float cu = 0.5f, cv = 0.5f, start = 0.0f, sweep = 360.0f;
    // Brings any origin into 0 to 3, negative ones too: -1 becomes 3. It indexes the tables below.
    const int o = ((image.fillOrigin % 4) + 4) % 4;
    const bool cw = image.fillClockwise;
    if (image.fillMethod == FM::Radial360) {
        // Angles are in degrees, counter-clockwise from the right with v upwards. Origins 0 to 3
        // start at the bottom, the right, the top and the left.
        const float starts[4] = {270.0f, 0.0f, 90.0f, 180.0f};
        start = starts[o];
    } else if (image.fillMethod == FM::Radial180) {
        sweep = 180.0f;
        // The pivot is the middle of one side and the half circle opens into the rectangle. Origin
        // 0 sits at the bottom middle and spans 0 to 180 degrees; a clockwise fill starts at the
        // far end, 180, on the left.
        const float cus[4] = {0.5f, 1.0f, 0.5f, 0.0f}, cvs[4] = {0.0f, 0.5f, 1.0f, 0.5f};
        const float low[4] = {0.0f, 90.0f, 180.0f, 270.0f};
        cu = cus[o], cv = cvs[o];
        start = cw ? low[o] + 180.0f : low[o];
    } else {
        sweep = 90.0f;
        // The pivot is a corner: bottom left, top left, top right, bottom right. `low` is the
        // smaller end of the quarter turn that lies inside, such as 0 to 90 degrees from the
        // bottom left, and a clockwise fill starts from the other end.
        const float cus[4] = {0.0f, 0.0f, 1.0f, 1.0f}, cvs[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        const float low[4] = {0.0f, 270.0f, 180.0f, 90.0f};
        cu = cus[o], cv = cvs[o];
        start = cw ? low[o] + 90.0f : low[o];
    }
    const float total = sweep * f;
    // A triangle for about every two degrees and at least one: half of a full circle is 180
    // degrees and takes 90.
    const int steps = std::max(1, static_cast<int>(std::ceil(total / 2.0f)));
    const ImVec2 centre = at(cu, cv);
    // Where a ray from the pivot leaves the unit square.
    auto edge = [cu, cv](float degrees) {
        // Follows the ray to each side it heads for and keeps the nearest hit. From the centre at
        // 0 degrees that is 0.5 to the right, at (1, 0.5). The small thresholds keep a ray
        // parallel to a side from dividing by almost zero.
        const float a = degrees * engine::Mathf::Deg2Rad;
        const float dx = std::cos(a), dy = std::sin(a);
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1.0f - cu) / dx);
        if (dx < -1e-6f) t = std::min(t, -cu / dx);
        if (dy > 1e-6f) t = std::min(t, (1.0f - cv) / dy);
        if (dy < -1e-6f) t = std::min(t, -cv / dy);
        return std::pair<float, float>(cu + dx * t, cv + dy * t);
    };
    auto point = [&](int i) {
        const float a =
            start + (cw ? -1.0f : 1.0f) * total * static_cast<float>(i) / static_cast<float>(steps);
        const auto [u, v] = edge(a);
        return at(u, v);
    };
    ImVec2 prev = point(0);
    for (int i = 1; i <= steps; ++i) {
        const ImVec2 next = point(i);
        dl->AddTriangleFilled(centre, prev, next, col);
        prev = next;
    }
}

// Sets a text in three steps: it splits it into runs of one style and breaks them into lines, then
// adds up the line heights, then places the runs by the alignment. The runs point into the text's
// own string, which must not change until they are drawn.
void GlRenderer::DrawText(ImDrawList* dl, const engine::UiDrawItem& item,
                          const engine::Text& text) {
    if (text.text.empty()) return;
    const float h = static_cast<float>(screenHeight_);
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const engine::Vector3& v : item.corners) {
        left = std::min(left, v.x), right = std::max(right, v.x);
        top = std::min(top, h - v.y), bottom = std::max(bottom, h - v.y);
    }
    const float rw = right - left, rh = bottom - top;
    // Font sizes are in canvas units: the rectangle's size on screen gives the scale.
    float scale = 1.0f;
    if (const engine::RectTransform* rt = text.rectTransform()) {
        const float localH = rt->rect().height;
        // A rectangle 100 units high shown 50 pixels high gives a scale of 0.5, so a font size of
        // 40 is drawn at 20 pixels. A rectangle of hardly any height cannot be divided by, and the
        // canvas's factor is used.
        if (localH > 0.5f)
            scale = rh / localH;
        else if (engine::Canvas* cv = text.canvas())
            scale = cv->effectiveScaleFactor();
    }
    const float baseSize = static_cast<float>(text.fontSize) * scale;
    const uint32_t baseColor = ToU32(item.color);
    const bool baseBold = text.fontStyle == engine::Text::FontStyle::Bold ||
                          text.fontStyle == engine::Text::FontStyle::BoldAndItalic;

    runs_.clear();
    lineWidth_.assign(1, 0.0f);
    lineHeight_.assign(1, 0.0f);
    // Small stacks for nested tags. Entry 0 is the text's own style and closing tags cannot pop
    // it; an opening tag beyond the eighth level keeps the style in force.
    float sizes[8] = {baseSize};
    uint32_t colors[8] = {baseColor};
    int sizeDepth = 0, colorDepth = 0, boldDepth = baseBold ? 1 : 0;
    int line = 0;
    float x = 0.0f;
    const std::string& s = text.text;
    const char* p = s.data();
    const char* end = p + s.size();

    auto emit = [&](const char* b, const char* e) {
        // Words go on the line while they fit; a word wider than the box gets a line to itself.
        const float size = sizes[sizeDepth];
        ImFont* font = boldDepth > 0 ? bold_ : font_;
        // A turn takes one word with the spaces on both sides of it, as the break can only fall
        // before a word.
        while (b < e) {
            const char* w = b;
            while (w < e && *w == ' ')
                ++w;
            while (w < e && *w != ' ')
                ++w;
            const char* wordEnd = w;
            while (w < e && *w == ' ')
                ++w;
            // Measured without the trailing spaces, so a space at the end cannot push a word that
            // fits onto the next line.
            const float inkWidth = font->CalcTextSizeA(size, 1e9f, 0, b, wordEnd).x;
            // The test for x > 0 keeps an overlong word from opening empty lines for ever: at the
            // start of a line it is placed whatever its width. Half a pixel of tolerance absorbs
            // rounding in a box made to fit its text.
            if (x > 0.0f && x + inkWidth > rw + 0.5f) {
                ++line, x = 0.0f;
                lineWidth_.push_back(0.0f), lineHeight_.push_back(0.0f);
                // Spaces that led up to the break are dropped, so the new line starts with the
                // word itself.
                while (b < wordEnd && *b == ' ')
                    ++b;
            }
            // This width does include the trailing spaces, as the next word starts behind them.
            const float width = font->CalcTextSizeA(size, 1e9f, 0, b, w).x;
            runs_.push_back(Run{b, w, size, colors[colorDepth], boldDepth > 0, x, width, line});
            x += width;
            lineWidth_[static_cast<size_t>(line)] =
                std::max(lineWidth_[static_cast<size_t>(line)], x);
            lineHeight_[static_cast<size_t>(line)] =
                std::max(lineHeight_[static_cast<size_t>(line)], size * text.lineSpacing);
            b = w;
        }
    };

    const char* chunk = p;
    while (p < end) {
        if (*p == '\n') {
            emit(chunk, p);
            // An empty line has no runs to give it a height, so it takes that of the current size;
            // otherwise blank lines would collapse.
            if (lineHeight_[static_cast<size_t>(line)] <= 0.0f)
                lineHeight_[static_cast<size_t>(line)] = sizes[sizeDepth] * text.lineSpacing;
            ++line, x = 0.0f;
            lineWidth_.push_back(0.0f), lineHeight_.push_back(0.0f);
            chunk = ++p;
            continue;
        }
        if (*p == '<' && text.richText) {
            const char* close =
                static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(end - p)));
            if (close != nullptr) {
                // What came before the tag keeps the style it was written in.
                emit(chunk, p);
                chunk = p;
                // A view of what stands between the brackets. Tags known here are removed from the
                // text, and italic, material and quad tags have no further effect.
                const std::string_view tag(p + 1, static_cast<size_t>(close - p - 1));
                bool known = true;
                engine::Color c;
                if (tag == "b") {
                    ++boldDepth;
                } else if (tag == "/b") {
                    boldDepth = std::max(0, boldDepth - 1);
                } else if (tag == "i" || tag == "/i" || tag == "/material" ||
                           tag.starts_with("material=") || tag.starts_with("quad")) {
                } else if (tag.starts_with("size=")) {
                    float v = baseSize;
                    std::sscanf(std::string(tag.substr(5)).c_str(), "%f", &v);
                    // Sizes in tags are in canvas units like the font size, so they are scaled in
                    // the same way.
                    if (sizeDepth < 7) sizes[++sizeDepth] = v * scale;
                } else if (tag == "/size") {
                    sizeDepth = std::max(0, sizeDepth - 1);
                } else if (tag.starts_with("color=") && ParseColor(tag.substr(6), c)) {
                    // The tag's alpha is multiplied with the item's, so coloured words fade
                    // together with the rest of the text.
                    c.a *= item.color.a;
                    if (colorDepth < 7) colors[++colorDepth] = ToU32(c);
                } else if (tag == "/color") {
                    colorDepth = std::max(0, colorDepth - 1);
                } else {
                    // An unknown tag stays in the text: `chunk` still points at its bracket, so it
                    // is printed with what follows.
                    known = false;
                }
                if (known) {
                    p = close + 1;
                    chunk = p;
                    continue;
                }
            }
        }
        ++p;
    }
    emit(chunk, end);
    // The same rule for the last line, which no line break closes.
    if (lineHeight_[static_cast<size_t>(line)] <= 0.0f)
        lineHeight_[static_cast<size_t>(line)] = sizes[sizeDepth] * text.lineSpacing;

    float total = 0.0f;
    for (float lh : lineHeight_)
        total += lh;
    // The share of the free space put before the text: 0 keeps it at the start of the axis, 0.5
    // centres it and 1 moves it to the end.
    const float ax = engine::AlignmentOnAxis(text.alignment, 0);
    const float ay = engine::AlignmentOnAxis(text.alignment, 1);
    // Line tops, reusing the height list as a running sum.
    float y = top + (rh - total) * ay;
    // From here on lineHeight_ holds each line's top and no longer its height; `y` ends up at the
    // foot of the last line, which the loop below needs.
    for (float& lh : lineHeight_) {
        const float height = lh;
        lh = y;
        y += height;
    }
    for (const Run& r : runs_) {
        const size_t li = static_cast<size_t>(r.line);
        // Runs of one line share a baseline: smaller ones sit lower.
        const float lineTop = lineHeight_[li];
        const float lineH = (li + 1 < lineHeight_.size() ? lineHeight_[li + 1] : y) - lineTop;
        const float rx = left + (rw - lineWidth_[li]) * ax + r.x;
        const float ry = lineTop + (lineH - r.size * text.lineSpacing) * 0.8f;
        dl->AddText(r.bold ? bold_ : font_, r.size, ImVec2(rx, ry), r.color, r.begin, r.end);
    }
}

// Draws the strips beside the view and the simulated banners. Banner areas come in window pixels
// counted from the top and the list is in the view's, so the top strip's height is taken off every
// y.
void GlRenderer::DrawBanners(ImDrawList* dl) {
    ShownBanners(banners_);
    bannersDrawn_ = static_cast<int>(banners_.size());
    if (banners_.empty()) return;
    // Window pixels, drawn in the view's: a strip lies outside the view's own clip.
    const float top = static_cast<float>(view_.top);
    dl->PushClipRect(
        ImVec2(0.0f, -top),
        ImVec2(static_cast<float>(view_.width), static_cast<float>(view_.height) - top), false);
    // The strips are painted first, so that banners lie on them. They belong to no camera and
    // would show the cleared colour otherwise.
    if (view_.bottom > 0 || view_.top > 0) {
        const ImU32 strip = IM_COL32(12, 12, 14, 255);
        if (view_.top > 0)
            dl->AddRectFilled(ImVec2(0.0f, -top), ImVec2(static_cast<float>(view_.width), 0.0f),
                              strip);
        if (view_.bottom > 0)
            dl->AddRectFilled(
                ImVec2(0.0f, static_cast<float>(view_.viewHeight())),
                ImVec2(static_cast<float>(view_.width), static_cast<float>(view_.height) - top),
                strip);
    }
    const float dp = BannerUnit(view_.height);
    for (const sdk::sim::ShownBanner& b : banners_) {
        const BannerArea a = AreaOf(view_, b);
        const ImVec2 p0(a.x0, a.y0 - top), p1(a.x1, a.y1 - top);
        const float bh = a.y1 - a.y0, bw = a.x1 - a.x0;
        dl->AddRectFilled(p0, p1,
                          b.loaded ? IM_COL32(235, 235, 228, 255) : IM_COL32(60, 60, 60, 200));
        dl->AddRect(p0, p1, IM_COL32(120, 120, 120, 255));
        const char* label = b.loaded ? (b.square ? "Ad 300x250" : "Ad") : "";
        // The label takes 40 percent of the banner's height, at most 28 units and at least 12
        // pixels. The lower bound wins if the two conflict.
        const float size = std::max(12.0f, std::min(bh * 0.4f, 28.0f * dp));
        const ImVec2 ts = font_->CalcTextSizeA(size, 1e9f, 0, label);
        dl->AddText(font_, size, ImVec2(p0.x + (bw - ts.x) * 0.5f, p0.y + (bh - ts.y) * 0.5f),
                    IM_COL32(90, 90, 90, 255), label);
    }
    dl->PopClipRect();
}

// Draws what the phone's system would show over the game: an advertisement covering the screen, or
// else a toast and a dialog. It also records where the buttons landed, for CoverCloseAt and
// DialogButtonAt.
void GlRenderer::DrawPlatform(ImDrawList* dl, int width, int height) {
    // Cleared before anything else, early returns included, so that the hit tests cannot answer
    // for a dialog or a cover of an earlier frame.
    dialogButtons_.clear();
    dialogShown_ = false;
    coverShown_ = false;
    if (platform_ == nullptr) return;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const ImU32 white = IM_COL32(255, 255, 255, 255);

    // A full-screen advertisement hides the game entirely, as the ad's own activity does.
    if (const engine::DesktopPlatform::CoverRecord* c = platform_->cover()) {
        coverShown_ = true;
        // Over the banners' strips too: the advertisement's activity takes the whole screen.
        const float top = static_cast<float>(view_.top);
        dl->PushClipRect(ImVec2(0.0f, -top), ImVec2(W, static_cast<float>(view_.height) - top),
                         false);
        dl->AddRectFilled(ImVec2(0.0f, -top), ImVec2(W, static_cast<float>(view_.height) - top),
                          IM_COL32(18, 18, 24, 255));
        dl->PopClipRect();
        const float size = std::max(18.0f, H * 0.04f);
        const std::string title = "Advertisement";
        const ImVec2 ts = bold_->CalcTextSizeA(size * 1.4f, 1e9f, 0, title.c_str());
        dl->AddText(bold_, size * 1.4f, ImVec2((W - ts.x) * 0.5f, H * 0.42f - ts.y), white,
                    title.c_str());
        // Unscaled time, so the count goes on while the game's own time is stopped.
        const double seconds = engine::Time::unscaledTimeAsDouble - c->since;
        char line[160];
        std::snprintf(line, sizeof line, "%s, %.0f s", c->what.c_str(), seconds);
        const ImVec2 ls = font_->CalcTextSizeA(size, 1e9f, 0, line);
        dl->AddText(font_, size, ImVec2((W - ls.x) * 0.5f, H * 0.46f), IM_COL32(190, 190, 200, 255),
                    line);
        // The close control in the top right corner.
        const float r = size * 0.9f, cx = W - r * 1.8f, cy = r * 1.8f;
        dl->AddCircleFilled(ImVec2(cx, cy), r, IM_COL32(70, 70, 80, 255));
        const float k = r * 0.45f;
        dl->AddLine(ImVec2(cx - k, cy - k), ImVec2(cx + k, cy + k), white, 3.0f);
        dl->AddLine(ImVec2(cx - k, cy + k), ImVec2(cx + k, cy - k), white, 3.0f);
        // The square round the drawn circle, a little more generous than the circle itself. It is
        // in the view's pixels with y downwards.
        coverClose_ = DialogButton{cx - r, cy - r, cx + r, cy + r};
        // Nothing else shows under a cover, and with no dialog buttons recorded DialogButtonAt
        // finds none.
        return;
    }

    // The latest toast while it lasts, above the bottom edge as the system shows it.
    if (!platform_->toasts().empty()) {
        const auto& t = platform_->toasts().back();
        // Seconds a toast stays, by its length. The age must not be negative either, as a toast
        // from before the clock was set back would otherwise show.
        const double shown = t.length == engine::ToastLength::Long ? 3.5 : 2.0;
        const double age = engine::Time::unscaledTimeAsDouble - t.at;
        if (age >= 0.0 && age < shown) {
            const float size = std::max(16.0f, H * 0.03f);
            const ImVec2 ts = font_->CalcTextSizeA(size, 1e9f, W * 0.7f, t.message.c_str());
            const ImVec2 lo((W - ts.x) * 0.5f - size, H * 0.85f - ts.y * 0.5f - size * 0.5f);
            const ImVec2 hi(lo.x + ts.x + 2 * size, lo.y + ts.y + size);
            dl->AddRectFilled(lo, hi, IM_COL32(40, 40, 40, 230), size);
            dl->AddText(font_, size, ImVec2(lo.x + size, lo.y + size * 0.5f), white,
                        t.message.c_str(), nullptr, W * 0.7f);
        }
    }

    const engine::DesktopPlatform::DialogRecord* d = platform_->openDialog();
    if (d == nullptr) return;
    dialogShown_ = true;
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(W, H), IM_COL32(0, 0, 0, 140));
    const float size = std::max(16.0f, H * 0.032f);
    // At most 80 percent of the view's width and never wider than 26 text sizes. At a height of
    // 1080 the text is 34.6 pixels and the limit 899, which keeps lines readable on a wide window.
    const float boxW = std::min(W * 0.8f, size * 26.0f);
    const float pad = size;
    const float wrap = boxW - 2 * pad;
    const ImVec2 titleSize =
        bold_->CalcTextSizeA(size * 1.2f, 1e9f, wrap, d->request.title.c_str());
    const ImVec2 msgSize = font_->CalcTextSizeA(size, 1e9f, wrap, d->request.message.c_str());
    const float buttonH = size * 2.0f;
    // The text is measured with the same wrap width it is drawn with, so this sum matches the
    // layout below step by step. A change to one of the gaps has to be made in both.
    const float boxH = pad + titleSize.y + pad * 0.6f + msgSize.y + pad + buttonH + pad;
    const ImVec2 lo((W - boxW) * 0.5f, (H - boxH) * 0.5f), hi(lo.x + boxW, lo.y + boxH);
    dl->AddRectFilled(lo, hi, IM_COL32(250, 250, 250, 255), size * 0.4f);
    float y = lo.y + pad;
    dl->AddText(bold_, size * 1.2f, ImVec2(lo.x + pad, y), IM_COL32(20, 20, 20, 255),
                d->request.title.c_str(), nullptr, wrap);
    y += titleSize.y + pad * 0.6f;
    dl->AddText(font_, size, ImVec2(lo.x + pad, y), IM_COL32(60, 60, 60, 255),
                d->request.message.c_str(), nullptr, wrap);
    // Buttons right-aligned along the bottom, the first one rightmost as on the phone.
    float bx = hi.x - pad;
    const float by = hi.y - pad - buttonH;
    for (size_t i = 0; i < d->request.buttons.size(); ++i) {
        const std::string& label = d->request.buttons[i];
        const float bw = font_->CalcTextSizeA(size, 1e9f, 0, label.c_str()).x + size * 1.5f;
        const ImVec2 b0(bx - bw, by), b1(bx, by + buttonH);
        dl->AddRectFilled(b0, b1, IM_COL32(30, 110, 200, 255), size * 0.3f);
        dl->AddText(font_, size, ImVec2(b0.x + size * 0.75f, b0.y + (buttonH - size) * 0.5f), white,
                    label.c_str());
        // One entry for each button in the request's order, so an index found by DialogButtonAt is
        // the button's index in the request.
        dialogButtons_.push_back(DialogButton{b0.x, b0.y, b1.x, b1.y});
        bx -= bw + size * 0.5f;
    }
}

// Takes a point with y upwards, as the interface counts it, and flips it by the height of the last
// frame drawn. coverShown_ is asked because coverClose_ keeps its old values after a cover has
// gone.
bool GlRenderer::CoverCloseAt(engine::Vector2 screenPoint) const {
    const float x = screenPoint.x, y = static_cast<float>(screenHeight_) - screenPoint.y;
    const DialogButton& b = coverClose_;
    return coverShown_ && x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
}

// The index of the button under the point, or -1. It answers for the frame last drawn, so a dialog
// opened since then is not found until it has been on the screen.
int GlRenderer::DialogButtonAt(engine::Vector2 screenPoint) const {
    const float x = screenPoint.x, y = static_cast<float>(screenHeight_) - screenPoint.y;
    for (size_t i = 0; i < dialogButtons_.size(); ++i) {
        const DialogButton& b = dialogButtons_[i];
        if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return static_cast<int>(i);
    }
    return -1;
}

// A small ImGui window with the times of the frame. It takes no input, so clicks go through to the
// game, and it must be called between ImGui's NewFrame and Render.
void GlRenderer::DrawOverlay() {
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("Frame time", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::SetWindowFontScale(0.5f);
    // 16.67 ms gives 60 frames a second; with no time measured yet it shows 0 instead of dividing
    // by zero.
    const double fps = times_.frameMs > 0.0 ? 1000.0 / times_.frameMs : 0.0;
    ImGui::Text("frame  %6.2f ms  (%.0f fps)", times_.frameMs, fps);
    ImGui::Text("update %6.2f ms", times_.updateMs);
    ImGui::Text("draw   %6.2f ms", times_.drawMs);
    // Showcase cameras run later, when the draw data is sent, so their meshes are not in this
    // number yet.
    ImGui::Text("meshes %d  widgets %d", meshesDrawn_, widgetsDrawn_);
    ImGui::End();
}

// Reads the bound framebuffer's lower left part into rows of RGBA, top row first. The vector is
// resized to fit, so its memory can be used again for the next picture.
void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    // Rows are read tightly packed, to match the row length used for the size and the swap below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The picture is opaque whatever the blending left in the alpha channel.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    // OpenGL's rows start at the bottom; images start at the top.
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle through one spare row. With an odd height the
    // middle row stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace frontend
