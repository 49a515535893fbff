#version 120
uniform sampler2D diffuseMap;
uniform sampler2D shadowMap;
uniform vec4 ambientLight;
uniform vec4 matAmbient;
uniform vec4 matDiffuse;
uniform vec4 matSpecular;
uniform float matShininess;
uniform vec4 cameraPosition;
uniform vec4 lightPosition[MAX_LIGHTS_COUNT];
uniform vec4 lightDiffuse[MAX_LIGHTS_COUNT];
uniform vec4 lightSpecular[MAX_LIGHTS_COUNT];
uniform vec4 fogColour;
uniform vec4 fogParams;
uniform float shadowTexel;

varying vec3 vWorldPos;
varying vec3 vNormal;
varying vec2 vUv;
varying vec4 vShadowPos;
varying float vDepth;

// The fragment's place in the sun's shadow map: texture_viewproj_matrix
// already maps to texture space (x, y); z is the light camera's clip depth,
// as the caster wrote it (0..1).
vec3 ShadowCoords()
{
    vec3 p = vShadowPos.xyz / vShadowPos.w;
    return vec3(p.xy, p.z * 0.5 + 0.5);
}

// How the surface's depth in the map changes per unit of map coordinates.
// A tap a texel away (the soft shadow's) must be compared with the depth the
// surface has there, not here, or a wall the sun strikes at a slant shadows
// itself in stripes. Derivatives are only defined outside branches: this
// runs for every fragment.
vec2 DepthSlope(vec3 s)
{
    vec3 dx = dFdx(s), dy = dFdy(s);
    float det = dx.x * dy.y - dx.y * dy.x;
    if (abs(det) < 1e-14)
        return vec2(0.0);
    return clamp(vec2(dy.y * dx.z - dx.y * dy.z, dx.x * dy.z - dy.x * dx.z) / det, -64.0, 64.0);
}

float ShadowLight(vec3 s, vec2 slope, float nl)
{
#if NO_SHADOW == 1
    return 1.0;
#else
    // Outside the shadow camera's window or depth range nothing is known to
    // block the sun.
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0 || s.z <= 0.0)
        return 1.0;
    // Surfaces at a grazing angle to the sun need more bias against acne;
    // and a map texel stands for a patch of the surface whose depth spans
    // its slope across half a texel.
    float depth = s.z - mix(0.012, 0.003, nl) - min(0.5 * (abs(slope.x) + abs(slope.y)) * shadowTexel, 0.04);
#if PCF == 1
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
        {
            vec2 offset = vec2(x, y) * shadowTexel;
            float tap = depth + clamp(dot(slope, offset), -0.05, 0.05);
            lit += tap <= texture2D(shadowMap, s.xy + offset).r ? 1.0 : 0.0;
        }
    return lit / 9.0;
#else
    return depth <= texture2D(shadowMap, s.xy).r ? 1.0 : 0.0;
#endif
#endif
}

void main()
{
    vec4 tex = texture2D(diffuseMap, vUv);
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(cameraPosition.xyz - vWorldPos);
    vec3 colour = ambientLight.rgb * matAmbient.rgb;
#if NO_SHADOW == 0
    vec3 shadowCoords = ShadowCoords();
    vec2 slope = DepthSlope(shadowCoords);
#else
    vec3 shadowCoords = vec3(0.0);
    vec2 slope = vec2(0.0);
#endif
    for (int i = 0; i < MAX_LIGHTS_COUNT; ++i)
    {
        vec3 l = normalize(lightPosition[i].xyz - vWorldPos * lightPosition[i].w);
        float nl = max(dot(n, l), 0.0);
        float shadow = i == 0 && nl > 0.0 ? ShadowLight(shadowCoords, slope, nl) : 1.0;
        vec3 h = normalize(l + toEye);
        float spec = nl > 0.0 ? pow(max(dot(n, h), 0.0), max(matShininess, 1.0)) : 0.0;
        colour += shadow * (lightDiffuse[i].rgb * matDiffuse.rgb * nl + lightSpecular[i].rgb * matSpecular.rgb * spec);
    }
    colour *= tex.rgb;
    // Linear fog (the city's); without fog the engine leaves the range 0..1.
    float fog = fogParams.z > 1.0 ? clamp((fogParams.z - vDepth) * fogParams.w, 0.0, 1.0) : 1.0;
    gl_FragColor = vec4(mix(fogColour.rgb, colour, fog), tex.a * matDiffuse.a);
}
