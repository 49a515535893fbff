#version 120
uniform mat4 worldViewProj;
varying float vDepth;
void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    vDepth = gl_Position.z / gl_Position.w * 0.5 + 0.5;
}
