/*
 * Opens the pack and reads whole files from it. A session copies the root name and password under
 * g_RootMutex when it is built, so a later SetPackRootName or SetPackPassword reaches only
 * sessions built afterwards. Both ReadPackFile forms end in the same open, take and release steps,
 * and ReadSoundFile copies their result into a vector.
 */
#include "core/pack_services.h"

#include <mutex>
#include <utility>

#ifndef QUINTARA_PACK_PASSWORD
#error "QUINTARA_PACK_PASSWORD must be set by the build"
#endif

namespace {

std::mutex g_RootMutex;
// A function-local static is built on first use, so it is ready even for a call made during static
// construction. Callers hold g_RootMutex while they use the reference.
std::string& RootName() {
  static std::string root = "data";
  return root;
}

std::string& PasswordOverride() {
  static std::string password;
  return password;
}

}  // namespace

void SetPackPassword(const std::string& password) {
  std::lock_guard<std::mutex> hold(g_RootMutex);
  PasswordOverride() = password;
}

void SetPackRootName(const std::string& root) {
  std::lock_guard<std::mutex> hold(g_RootMutex);
  RootName() = root;
}

std::string PackRootName() {
  std::lock_guard<std::mutex> hold(g_RootMutex);
  return RootName();
}

PackSession::PackSession() {
  core_ = plat::CreatePackCore();
  manager_ = core_->CreateFileManager();
  core_->SetFileManager(manager_);
  std::string root;
  std::string password;
  {
    std::lock_guard<std::mutex> hold(g_RootMutex);
    root = RootName();
    password = PasswordOverride().empty() ? QUINTARA_PACK_PASSWORD : PasswordOverride();
  }
  manager_->SetRootPath(0, root.c_str(), password.c_str());
}

PackSession::~PackSession() {
  if (manager_ != nullptr) manager_->Release();
  if (core_ != nullptr) core_->Release();
}

void PackSession::SetFolder(const char* folder) { manager_->SetCurrentPath(folder); }

PackBlob ReadPackFile(plat::PackFileManager* manager, const char* name) {
  PackBlob blob;
  if (manager == nullptr || name == nullptr) return blob;
  plat::PackFile* file = manager->OpenFile(name);
  if (file == nullptr) return blob;
  const uint32_t size = file->GetSize();
  if (size > 0) {
    // The whole file, taken over rather than copied: nothing else reads it.
    plat::ByteBuffer bytes = file->TakeBytes();
    blob.bytes = std::move(bytes.data);
    // The size follows the pointer, so a take that yields no bytes cannot leave a null blob with a
    // nonzero size.
    blob.size = blob.bytes != nullptr ? size : 0;
  }
  file->Release();
  return blob;
}

bool PackReadable() {
  PackSession session;
  return session.Manager()->RootReadable();
}

PackBlob ReadPackFile(const char* folder, const char* name) {
  PackSession session;
  session.SetFolder(folder);
  return ReadPackFile(session.Manager(), name);
}

bool ReadSoundFile(const char* folder, const char* name, std::vector<std::uint8_t>* out) {
  const PackBlob blob = ReadPackFile(folder, name);
  // For an empty blob both pointers are null, which assigns an empty range and clears the old
  // contents of `out`.
  out->assign(blob.bytes.get(), blob.bytes.get() + blob.size);
  return !out->empty();
}

void ShutdownPackEngine() {
  plat::PackCore* core = plat::CreatePackCore();
  plat::PackFileManager* manager = core->CreateFileManager();
  core->SetFileManager(manager);
  if (manager != nullptr) manager->Release();
  core->Release();
  plat::FinalizePack();
}
