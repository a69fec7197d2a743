// One direction of a separable Gaussian blur of the picture of unit 0:
// weights[0] at the centre, weights[i] at i steps on either side, for
// i below passesCount (at most 64). A step is one pixel (pixelSize) times
// horizontalOffset when horizontal is set, else times verticalOffset.
in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D texture;
uniform vec2 pixelSize;
uniform float weights[64];
uniform int passesCount;
uniform vec2 horizontalOffset;
uniform vec2 verticalOffset;
uniform int horizontal;

void main()
{
    vec2 step = pixelSize * (horizontal != 0 ? horizontalOffset : verticalOffset);
    int taps = min(passesCount, 64);
    if (taps <= 0) {
        fragColor = textureLod(texture, v_texCoord, 0.0);
        return;
    }
    vec4 sum = textureLod(texture, v_texCoord, 0.0) * weights[0];
    for (int i = 1; i < taps; ++i) {
        vec2 offset = step * float(i);
        sum += (textureLod(texture, v_texCoord + offset, 0.0) + textureLod(texture, v_texCoord - offset, 0.0)) *
               weights[i];
    }
    fragColor = sum;
}
