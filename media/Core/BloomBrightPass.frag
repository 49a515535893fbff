#version 120
uniform sampler2D sceneTex;
uniform float threshold;
void main()
{
    vec3 c = texture2D(sceneTex, gl_TexCoord[0].xy).rgb;
    float luminance = dot(c, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(c * smoothstep(threshold, 1.0, luminance), 1.0);
}
