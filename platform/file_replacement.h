#pragma once
/// New content for a file, written under a temporary name beside it and put in its place in
/// one step: the content is flushed to the disk, renamed over the file and the rename itself
/// flushed. Whatever happens meanwhile (a crash, a full disk, the power going), the file holds
/// either its old content or the new one, never a mixture or a part. Until `commit` succeeds
/// the file is untouched; a replacement that is dropped removes its temporary file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <variant>

#include "platform/file_failure.h"

namespace caromin {

class FileReplacement {
 public:
  /// What went wrong while the new content was put in place.
  enum class Outcome { Done, WriteFailed, RenameFailed };

  /// Starts the new content of `target` in a temporary file of a name no other file has,
  /// with `permissions` when given (else those of any new file in the folder).
  static std::variant<FileReplacement, FileFailure> begin(
      const std::filesystem::path& target, std::optional<std::filesystem::perms> permissions);

  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&& other) noexcept;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  /// Appends `bytes` to the new content; false when they could not all be written.
  bool write(std::span<const char> bytes);
  /// Flushes the new content, renames it over the target and flushes the folder. On failure
  /// the temporary file is removed and the target is as it was.
  Outcome commit();

 private:
  FileReplacement(std::intptr_t handle, std::filesystem::path target,
                  std::filesystem::path temporary)
      : handle_(handle), target_(std::move(target)), temporary_(std::move(temporary)) {}
  void abandon();

  std::intptr_t handle_ = -1;
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool failed_ = false;
};

}  // namespace caromin
