#include "platform/win32/instance_mutex.h"

namespace caromin {

InstanceMutex::~InstanceMutex() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

std::wstring InstanceMutex::name() {
  wchar_t user[257] = {};
  DWORD size = 257;
  std::wstring name = L"Local\\Caromin-";
  if (GetUserNameW(user, &size)) {
    // A backslash would name a namespace: user names cannot hold one, but stay safe.
    for (wchar_t* c = user; *c != 0; ++c)
      if (*c == L'\\') *c = L'_';
    name += user;
  }
  return name;
}

bool InstanceMutex::anotherRunning() {
  if (!checked_) {
    checked_ = true;
    mutex_ = CreateMutexW(nullptr, FALSE, name().c_str());
    // A mutex that exists already belongs to a running copy. One that cannot be made at all
    // (another object of that name, no rights) must not keep the user from the program.
    another_ = mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
  }
  return another_;
}

}  // namespace caromin
