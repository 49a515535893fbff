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

float ShadowLight(float nl)
{
#if NO_SHADOW == 1
    return 1.0;
#else
    // texture_viewproj_matrix already maps to texture space (x, y); z is
    // the light camera's clip depth, as the caster wrote it.
    vec3 p = vShadowPos.xyz / vShadowPos.w;
    vec2 uv = p.xy;
    // Outside the shadow camera's window or depth range nothing is known to
    // block the sun.
    if (uv.x <= 0.0 || uv.x >= 1.0 || uv.y <= 0.0 || uv.y >= 1.0 || p.z >= 1.0 || p.z <= -1.0)
        return 1.0;
    // Surfaces at a grazing angle to the sun need more bias against acne.
    float depth = p.z * 0.5 + 0.5 - mix(0.012, 0.003, nl);
#if PCF == 1
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += depth <= texture2D(shadowMap, uv + vec2(x, y) * shadowTexel).r ? 1.0 : 0.0;
    return lit / 9.0;
#else
    return depth <= texture2D(shadowMap, uv).r ? 1.0 : 0.0;
#endif
#endif
}

void main()
{
    vec4 tex = texture2D(diffuseMap, vUv);
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(cameraPosition.xyz - vWorldPos);
    vec3 colour = ambientLight.rgb * matAmbient.rgb;
    for (int i = 0; i < MAX_LIGHTS_COUNT; ++i)
    {
        vec3 l = normalize(lightPosition[i].xyz - vWorldPos * lightPosition[i].w);
        float nl = max(dot(n, l), 0.0);
        float shadow = i == 0 && nl > 0.0 ? ShadowLight(nl) : 1.0;
        vec3 h = normalize(l + toEye);
        float spec = nl > 0.0 ? pow(max(dot(n, h), 0.0), max(matShininess, 1.0)) : 0.0;
        colour += shadow * (lightDiffuse[i].rgb * matDiffuse.rgb * nl + lightSpecular[i].rgb * matSpecular.rgb * spec);
    }
    colour *= tex.rgb;
    // Linear fog (the city's); without fog the engine leaves the range 0..1.
    float fog = fogParams.z > 1.0 ? clamp((fogParams.z - vDepth) * fogParams.w, 0.0, 1.0) : 1.0;
    gl_FragColor = vec4(mix(fogColour.rgb, colour, fog), tex.a * matDiffuse.a);
}
