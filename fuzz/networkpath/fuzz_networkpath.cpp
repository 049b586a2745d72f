// The record of a database file used from elsewhere ("networkpath.txt"): any content reads without a
// crash, and the path read goes through what the sign-in does with it (its root, its folders).

#include "FuzzSupport.h"

#include "core/Connections.h"
#include "platform/ProgramFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQtWarnings();
    platform::setProgramFolder(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeScratchFile(modMainModule::kNetworkPathFileName, data, size);
    QString path = modMainModule::ReadNetworkPathFile();
    (void)modMainModule::GetPathRoot(static_cast<const QString&>(path));
    (void)modMainModule::GetPathRoot(path);
    (void)modMainModule::ImageFolderOf(path);
    (void)modMainModule::MediaFolderOf(path);
    return 0;
}
