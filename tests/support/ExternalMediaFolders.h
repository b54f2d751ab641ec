#pragma once
// The media server's boot and USB folders for a program with a data folder of
// its own: empty folders inside it, so that no real stick or boot folder is
// ever read. Header-only.

#include "TemporaryFolder.h"
#include "media/MediaServer.h"

namespace velmora_test {

/// Empty boot and USB folders made inside `data`.
inline ofx::velmora::MediaServer::ExternalFolders emptyExternalFolders(const TemporaryDataFolder& data) {
    ofx::velmora::MediaServer::ExternalFolders external;
    external.boot = data.subfolder("boot");
    external.usb0 = data.subfolder("usb0");
    external.usb1 = data.subfolder("usb1");
    external.usb2 = data.subfolder("usb2");
    external.usb3 = data.subfolder("usb3");
    return external;
}

} // namespace velmora_test
