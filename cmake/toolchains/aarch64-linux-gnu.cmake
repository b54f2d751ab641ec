# Cross build for 64-bit ARM Linux with Debian's cross toolchain and the arm64
# multiarch packages (scripts/install-packages cross-test arm64):
#
#     cmake -S . -B build-arm64 --toolchain cmake/toolchains/aarch64-linux-gnu.cmake
#
# The programs it builds run on this machine through qemu-user: CTest starts
# every test program through the emulator, and the tests start the programs
# they run the same way (there may be no binfmt_misc to do it for them).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch keeps arm64's libraries in /usr/lib/aarch64-linux-gnu and its
# dynamic loader where qemu-user looks for it, so no sysroot is needed.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Headers and libraries of the target only; programs (pkg-config, gst-launch)
# of this machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
