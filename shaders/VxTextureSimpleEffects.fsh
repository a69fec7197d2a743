// Full-screen colour effects on the picture of unit 0: pixelation into
// pixelateAmount blocks, a 3 × 3 kernel (1 sharpen, 2 blur) with taps
// 1 / kernelOffset apart, then grey.
in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D texture;
uniform int kernelEffectType;
uniform int grayscaleState;
uniform float kernelOffset;
uniform vec2 pixelateAmount;

vec4 sampleAt(vec2 uv)
{
    return textureLod(texture, uv, 0.0);
}

void main()
{
    vec2 uv = v_texCoord;
    if (pixelateAmount.x > 0.0 && pixelateAmount.y > 0.0) {
        uv = (floor(uv * pixelateAmount) + 0.5) / pixelateAmount;
    }
    vec4 color = sampleAt(uv);
    if (kernelEffectType != 0 && kernelOffset > 0.0) {
        float sharpen[9] = float[](0.0, -1.0, 0.0, -1.0, 5.0, -1.0, 0.0, -1.0, 0.0);
        float blur[9] = float[](1.0, 2.0, 1.0, 2.0, 4.0, 2.0, 1.0, 2.0, 1.0);
        vec4 sum = vec4(0.0);
        for (int i = 0; i < 9; ++i) {
            vec2 at = uv + vec2(float(i % 3 - 1), float(i / 3 - 1)) / kernelOffset;
            sum += sampleAt(at) * (kernelEffectType == 1 ? sharpen[i] : blur[i] / 16.0);
        }
        color = vec4(sum.rgb, color.a);
    }
    if (grayscaleState != 0) {
        color.rgb = vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114)));
    }
    fragColor = color;
}
