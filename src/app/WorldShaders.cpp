/*
 * Holds GLSL source text for three vertex and fragment pairs: lit instanced solids, a backdrop of
 * coloured vertices, and soft round glows. Each vertex stage places its geometry through uViewProj
 * and passes values on to the fragment stage below it, so the out and in names of a pair must stay
 * matched. The layout locations have to agree with the vertex attributes the drawing code sets up.
 * No source begins with a #version line, so one must be put in front before compiling.
 */
#include "app/WorldShaders.h"

// Locations 5 to 8 take the sixteen floats of WorldRenderer::Instance in order, so iExtra is
// layer, flash, rotX, crack. A vertex is scaled, turned about x, then y, then z, and moved last.
// The normal is divided by the scale so that it stays perpendicular on unevenly scaled models,
// which requires every scale component to be non-zero.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aTint;
layout(location = 4) in vec4 aMaterial;
layout(location = 5) in vec4 iPositionRotZ;
layout(location = 6) in vec4 iScaleRotY;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iExtra;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec3 vTint;
out vec4 vMaterial;
out vec4 vColor;
out float vLayer;
out float vFlash;
out float vCrack;
vec3 turn(vec3 p, float x, float y, float z) {
    float c = cos(x), s = sin(x);
    p = vec3(p.x, c * p.y - s * p.z, s * p.y + c * p.z);
    c = cos(y); s = sin(y);
    p = vec3(c * p.x + s * p.z, p.y, -s * p.x + c * p.z);
    c = cos(z); s = sin(z);
    return vec3(c * p.x - s * p.y, s * p.x + c * p.y, p.z);
}
void main() {
    vec3 scale = iScaleRotY.xyz;
    vec3 p = turn(aPosition * scale, iExtra.z, iScaleRotY.w, iPositionRotZ.w);
    vNormal = turn(aNormal / scale, iExtra.z, iScaleRotY.w, iPositionRotZ.w);
    vec3 world = p + iPositionRotZ.xyz;
    vUv = aUv;
    vTint = aTint;
    vMaterial = aMaterial;
    vColor = iColor;
    vLayer = iExtra.x;
    vFlash = iExtra.y;
    vCrack = iExtra.w;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// vMaterial holds, in order, the switch for the picture, how far the object's colour is ignored,
// self-glow and gloss. Layer 0 is sampled but does not count as a picture, so it gets the full
// object colour and no cracks. Crack level 1 reads uCrackLayer itself, level 2 the next layer. The
// vector h is derived from key and must be recomputed with it. In the transparent pass a surface
// facing the viewer keeps 0.18 of its alpha and one seen edge-on all of it.
const char* const kWorldFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vTint;
in vec4 vMaterial;
in vec4 vColor;
in float vLayer;
in float vFlash;
in float vCrack;
uniform sampler2DArray uTex;
uniform float uTransparent;
uniform float uCrackLayer;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    // The camera is far off: one view direction serves the whole field.
    const vec3 v = vec3(0.0, 0.0, 1.0);
    vec4 picture = vMaterial.x > 0.5 ? texture(uTex, vec3(vUv, vLayer)) : vec4(1.0);
    // A picture carries its own colours (a block's tells its hit points): the object's colour only tints it.
    bool pictured = vMaterial.x > 0.5 && vLayer > 0.5;
    if (pictured && vCrack > 0.5) {
        vec4 crack = texture(uTex, vec3(vUv, uCrackLayer + vCrack - 1.0));
        picture.rgb = mix(picture.rgb, crack.rgb, crack.a);
    }
    vec3 own = pictured ? mix(vec3(1.0), vColor.rgb, 0.25) : vColor.rgb;
    vec3 base = mix(own * vTint, vTint, vMaterial.y) * picture.rgb;
    const vec3 key = vec3(-0.3898, 0.6064, 0.6930);
    const vec3 h = vec3(-0.2119, 0.3295, 0.9201); // halfway between the key light and the view
    const vec3 fill = vec3(0.7171, -0.3586, 0.5976);
    float diffuse = max(dot(n, key), 0.0);
    float fillLight = max(dot(n, fill), 0.0) * 0.25;
    vec3 ambient = mix(vec3(0.16, 0.14, 0.22), vec3(0.34, 0.38, 0.5), n.y * 0.5 + 0.5);
    float shininess = mix(12.0, 110.0, vMaterial.w);
    float specular = pow(max(dot(n, h), 0.0), shininess) * vMaterial.w * 1.2;
    float edge = 1.0 - max(n.z, 0.0);
    float rim = edge * edge * edge;
    vec3 color = base * (ambient + diffuse * vec3(1.0, 0.96, 0.9) + fillLight * vec3(0.5, 0.6, 1.0));
    color += specular * vec3(1.0) + rim * vec3(0.35, 0.5, 0.9) * 0.55;
    color = mix(color, base * 1.4 + rim * 0.3, vMaterial.z);
    color = mix(color, vec3(1.0), vFlash);
    float alpha = vColor.a;
    if (uTransparent > 0.5)
        alpha *= 0.18 + 0.82 * rim;
    outColor = vec4(color, alpha);
}
)";

// The fourth colour component is a point size in pixels, not an opacity; it matters when the
// vertices are drawn as points.
const char* const kWorldBackgroundVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vColor;
void main() {
    vColor = aColor.rgb;
    gl_PointSize = aColor.a;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kWorldBackgroundFragment = R"(
in vec3 vColor;
out vec4 outColor;
void main() {
    outColor = vec4(vColor, 1.0);
}
)";

// The corner is offset in world x and y, so the quad stays parallel to the field; a stretch of 2
// makes it twice as high as wide.
const char* const kWorldGlowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iStretch;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vLocal = aCorner;
    vColor = iColor;
    vec3 p = iCenterSize.xyz + vec3(aCorner.x * iCenterSize.w, aCorner.y * iCenterSize.w * iStretch, 0.0);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Opacity falls from full at the centre to zero at radius 1: halfway out it is 0.75 squared, about
// 0.56. Without the clamp, a corner at (1, 1) would give -1, whose square would light it fully.
const char* const kWorldGlowFragment = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 outColor;
void main() {
    float r = clamp(1.0 - dot(vLocal, vLocal), 0.0, 1.0);
    outColor = vec4(vColor.rgb, vColor.a * r * r);
}
)";
