// Writes what a firmware server offers, for the guest's busybox httpd to serve:
//   <dir>/mouse/version                the newest firmware version
//   <dir>/mouse/firmware-<v>.zip       the archive with the image "firmware     -<v>.bin"
//   <dir>/image.bin                    the same image, to compare with what the mouse got
// The image is SIZE bytes of a fixed pseudo-random sequence, so every run serves the
// same bytes.
//   quillora-make-firmware-archive DIR VERSION SIZE

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool WriteFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DIR VERSION SIZE\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::string version = argv[2];
    const long size = std::strtol(argv[3], nullptr, 10);
    if (size <= 0)
        return 2;

    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    std::uint32_t state = 0x12345678u;
    for (std::uint8_t& byte : image) {
        state = state * 1664525u + 1013904223u;  // a fixed linear congruential sequence
        byte = static_cast<std::uint8_t>(state >> 24);
    }

    std::filesystem::create_directories(dir / "mouse");
    if (!WriteFile(dir / "mouse/version", version.data(), version.size()) ||
        !WriteFile(dir / "image.bin", image.data(), image.size()))
        return 1;

    const std::string archive = (dir / "mouse" / ("firmware-" + version + ".zip")).string();
    zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return 1;
    const std::string entry = "firmware     -" + version + ".bin";
    zip_fileinfo info{};
    bool ok = zipOpenNewFileInZip(zip, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
    ok =
        ok && zipWriteInFileInZip(zip, image.data(), static_cast<unsigned>(image.size())) == ZIP_OK;
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    return ok ? 0 : 1;
}
