#version 120
// The bright pass and the horizontal blur in one: each tap takes the
// scene's bright part at the centre of a bloom texel, as the bright pass
// would have written it there.
uniform sampler2D sceneTex;
uniform float threshold;
uniform float texelWidth; // one texel of the bloom target
vec3 Bright(vec2 uv)
{
    vec3 c = texture2D(sceneTex, uv).rgb;
    float luminance = dot(c, vec3(0.299, 0.587, 0.114));
    return c * smoothstep(threshold, 1.0, luminance);
}
void main()
{
    const float w0 = 0.2270270270;
    const float w1 = 0.1945945946;
    const float w2 = 0.1216216216;
    const float w3 = 0.0540540541;
    const float w4 = 0.0162162162;
    vec2 uv = gl_TexCoord[0].xy;
    vec2 step = vec2(texelWidth, 0.0);
    vec3 sum = Bright(uv) * w0;
    sum += (Bright(uv + step) + Bright(uv - step)) * w1;
    sum += (Bright(uv + 2.0 * step) + Bright(uv - 2.0 * step)) * w2;
    sum += (Bright(uv + 3.0 * step) + Bright(uv - 3.0 * step)) * w3;
    sum += (Bright(uv + 4.0 * step) + Bright(uv - 4.0 * step)) * w4;
    gl_FragColor = vec4(sum, 1.0);
}
