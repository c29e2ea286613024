// stb_image's decoder compiled from Debian's header inside the fuzz build, so that it carries the
// fuzzer's coverage and the sanitizers like the code that calls it. The app links libstb.so.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
