#version 120
uniform sampler2D srcTex;
uniform vec4 texelSize;
uniform vec2 direction;
void main()
{
    // Nine-tap Gaussian along one axis.
    const float w0 = 0.2270270270;
    const float w1 = 0.1945945946;
    const float w2 = 0.1216216216;
    const float w3 = 0.0540540541;
    const float w4 = 0.0162162162;
    vec2 uv = gl_TexCoord[0].xy;
    vec2 step = direction * texelSize.xy;
    vec3 sum = texture2D(srcTex, uv).rgb * w0;
    sum += (texture2D(srcTex, uv + step).rgb + texture2D(srcTex, uv - step).rgb) * w1;
    sum += (texture2D(srcTex, uv + 2.0 * step).rgb + texture2D(srcTex, uv - 2.0 * step).rgb) * w2;
    sum += (texture2D(srcTex, uv + 3.0 * step).rgb + texture2D(srcTex, uv - 3.0 * step).rgb) * w3;
    sum += (texture2D(srcTex, uv + 4.0 * step).rgb + texture2D(srcTex, uv - 4.0 * step).rgb) * w4;
    gl_FragColor = vec4(sum, 1.0);
}
