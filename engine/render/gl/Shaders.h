/*
 * Holds the GLSL text for surfaces, projected decals and the sky. The surface pair passes world
 * position, normal, colour and both plain and tiled UVs to a fragment stage whose blocks are
 * switched by LIT, PROGRESS and PROJECTOR. The strings carry no #version line, so it has to be put
 * in front of them, followed by the defines, including MAX_LIGHTS when LIT is set.
 */
#pragma once

// GLSL 3.30 sources of the renderer's programs. One source serves the surface programs; defines
// pick lighting, the progress reveal or the projector.

namespace engine::gl::shaders {

// SceneRenderer clamps pixelLightCount to this, so a setting of 12 yields 8.
inline constexpr int kMaxLights = 8;

// u_texST scales by xy and shifts by zw: a coordinate of 0.5 with scale 2 and offset 0.25 becomes
// 1.25. The untouched UV travels separately so that tiling does not disturb the progress reveal.
inline const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 u_texST;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_rawUV;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
    v_rawUV = a_uv;
    v_uv = a_uv * u_texST.xy + u_texST.zw;
    gl_Position = u_viewProj * world;
}
)";

// A light position with w = 0 holds a direction instead. Other lights fade with r, distance over
// range: r = 0.5 gives 1 / 7.25, about 0.14, and from r = 0.8 an extra ramp brings it to zero at
// the range. A spot w of -1.5 or less, which no cosine can reach, means no cone. Linear fog from
// 10 to 50 keeps half the surface colour at distance 30. Projectors discard points behind them,
// outside their volume or facing away; facing 0.25 gives half alpha, 0.5 and above full.
inline const char* const kSurfaceFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_rawUV;
out vec4 o_color;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec3 u_emission;
uniform vec3 u_cameraPos;
uniform int u_fogMode;
uniform vec4 u_fogColor;
uniform vec3 u_fogParams;
#ifdef LIT
uniform vec3 u_ambient;
uniform int u_lightCount;
uniform vec4 u_lightPos[MAX_LIGHTS];
uniform vec4 u_lightColor[MAX_LIGHTS];
uniform vec4 u_lightSpot[MAX_LIGHTS];
#endif
#ifdef PROGRESS
uniform float u_progress;
#endif
#ifdef PROJECTOR
uniform mat4 u_projector;
uniform vec4 u_projectorDir;
uniform int u_hasTex;
#endif

float FogFactor(float d) {
    if (u_fogMode == 1) return clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 1e-4), 0.0, 1.0);
    if (u_fogMode == 2) return clamp(exp(-u_fogParams.z * d), 0.0, 1.0);
    if (u_fogMode == 3) { float f = u_fogParams.z * d; return clamp(exp(-f * f), 0.0, 1.0); }
    return 1.0;
}

void main() {
#ifdef PROJECTOR
    vec4 p = u_projector * vec4(v_world, 1.0);
    if (p.w <= 0.0) discard;
    vec3 ndc = p.xyz / p.w;
    if (any(greaterThan(abs(ndc), vec3(1.0)))) discard;
    vec2 puv = ndc.xy * 0.5 + 0.5;
    vec4 tex = u_hasTex != 0 ? texture(u_mainTex, puv)
                             : vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.55, 1.0, length(ndc.xy)));
    float facing = -dot(normalize(v_normal), u_projectorDir.xyz);
    if (facing <= 0.0) discard;
    vec4 base = u_color * tex;
    base.a *= clamp(facing * 2.0, 0.0, 1.0);
#else
    vec4 base = u_color * v_color * texture(u_mainTex, v_uv);
#endif
#ifdef PROGRESS
    if (v_rawUV.x > u_progress) discard;
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = u_ambient;
    for (int i = 0; i < u_lightCount; ++i) {
        vec3 L;
        float atten = 1.0;
        if (u_lightPos[i].w == 0.0) {
            L = -u_lightPos[i].xyz;
        } else {
            vec3 d = u_lightPos[i].xyz - v_world;
            float dist = length(d);
            L = d / max(dist, 1e-4);
            float r = dist / max(u_lightColor[i].w, 1e-4);
            atten = clamp((1.0 - r) * 5.0, 0.0, 1.0) / (1.0 + 25.0 * r * r);
            if (u_lightSpot[i].w > -1.5) {
                float c = dot(-L, u_lightSpot[i].xyz);
                atten *= smoothstep(u_lightSpot[i].w, mix(u_lightSpot[i].w, 1.0, 0.25), c);
            }
        }
        light += u_lightColor[i].rgb * max(dot(n, L), 0.0) * atten;
    }
    rgb *= light;
#endif
    rgb += u_emission;
    rgb = mix(u_fogColor.rgb, rgb, FogFactor(distance(v_world, u_cameraPos)));
    o_color = vec4(rgb, base.a);
}
)";

// Positions are taken as clip coordinates already. Setting z and w both to 1 puts the sky at the
// far end of the depth range, behind the scene.
inline const char* const kSkyVertex = R"(
layout(location = 0) in vec3 a_position;
out vec2 v_ndc;
void main() {
    v_ndc = a_position.xy;
    gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)";

// Unprojecting the near and far points of a pixel and subtracting them gives a view direction free
// of the camera's position. With a texture, that direction becomes longitude and latitude: +z
// lands at u = 0.5 and straight up at v = 1. Without one, a gradient with a sun is computed. The
// tint is doubled, so 0.5 grey at exposure 1 leaves colours unchanged.
inline const char* const kSkyFragment = R"(
in vec2 v_ndc;
out vec4 o_color;
uniform mat4 u_invViewProj;
uniform vec4 u_skyTint;
uniform vec4 u_horizon;
uniform float u_skyRotation;
uniform float u_exposure;
uniform int u_hasTex;
uniform sampler2D u_mainTex;
void main() {
    vec4 a = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float r = radians(u_skyRotation);
    float cs = cos(r), sn = sin(r);
    vec3 d = vec3(cs * dir.x - sn * dir.z, dir.y, sn * dir.x + cs * dir.z);
    vec3 col;
    if (u_hasTex != 0) {
        float u = atan(d.x, d.z) / 6.2831853 + 0.5;
        float v = asin(clamp(d.y, -1.0, 1.0)) / 3.14159265 + 0.5;
        col = texture(u_mainTex, vec2(u, v)).rgb;
    } else {
        vec3 zenith = u_horizon.rgb * vec3(0.55, 0.7, 1.0);
        vec3 ground = vec3(0.33, 0.31, 0.29);
        col = d.y >= 0.0 ? mix(u_horizon.rgb, zenith, pow(d.y, 0.6)) : mix(u_horizon.rgb * 0.8, ground, pow(-d.y, 0.4));
        vec3 sun = normalize(vec3(0.35, 0.4, 0.85));
        col += vec3(1.0, 0.92, 0.75) * pow(max(dot(d, sun), 0.0), 900.0) * 4.0;
        col += vec3(1.0, 0.85, 0.6) * pow(max(dot(d, sun), 0.0), 12.0) * 0.15;
    }
    o_color = vec4(col * u_skyTint.rgb * 2.0 * u_exposure, 1.0);
}
)";

}  // namespace engine::gl::shaders
