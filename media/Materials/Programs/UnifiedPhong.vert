#version 120
// Per-pixel Phong lighting with the sun's shadow map (the defines come from
// the shader configurator: MAX_LIGHTS_COUNT, NO_SHADOW, PCF).
uniform mat4 worldViewProj;
uniform mat4 world;
uniform mat4 texViewProj;

varying vec3 vWorldPos;
varying vec3 vNormal;
varying vec2 vUv;
varying vec4 vShadowPos;
varying float vDepth;

void main()
{
    vec4 worldPos = world * gl_Vertex;
    gl_Position = worldViewProj * gl_Vertex;
    vWorldPos = worldPos.xyz;
    vNormal = mat3(world) * gl_Normal;
    vUv = gl_MultiTexCoord0.xy;
#if NO_SHADOW == 0
    vShadowPos = texViewProj * worldPos;
#else
    vShadowPos = vec4(0.0);
#endif
    vDepth = gl_Position.z;
}
