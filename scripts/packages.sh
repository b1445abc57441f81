# The Debian packages the game needs to build and run, and those the tests add.
BUILD_PACKAGES=(g++ cmake make pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev zlib1g-dev
    libtomlplusplus-dev libenet-dev fonts-dotgothic16)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool x11-apps x11-utils xauth
    desktop-file-utils appstream dpkg-dev file lintian)
# The fuzz targets' compiler and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
