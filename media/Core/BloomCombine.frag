#version 120
uniform sampler2D sceneTex;
uniform sampler2D bloomTex;
uniform float strength;
void main()
{
    vec3 scene = texture2D(sceneTex, gl_TexCoord[0].xy).rgb;
    vec3 bloom = texture2D(bloomTex, gl_TexCoord[0].xy).rgb;
    gl_FragColor = vec4(scene + bloom * strength, 1.0);
}
