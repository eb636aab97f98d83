#pragma once
/// Tells copies of Caromin on one X display apart by a selection owned on the X server, one
/// per user: the copy that owns it runs. The server itself answers, so two copies meet however
/// their environments differ (temporary folders, runtime folders, ":0" or "unix:0.0"), and it
/// releases the selection the moment its owner's connection closes, however the owner ended:
/// nothing is ever left behind to take over.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <memory>

struct xcb_connection_t;

namespace caromin {

class X11InstanceSelection final : public QAbstractNativeEventFilter {
 public:
  /// On Qt's connection to the X server; nullptr when Qt is not on X11.
  static std::unique_ptr<X11InstanceSelection> fromQt();
  ~X11InstanceSelection() override;
  X11InstanceSelection(const X11InstanceSelection&) = delete;
  X11InstanceSelection& operator=(const X11InstanceSelection&) = delete;

  /// The selection's name for the user running this program.
  static QByteArray nameForThisUser();

  enum class Claim { Ours, Taken, Unknown };
  /// Takes the selection when no client owns it. Taken: another client owns it; Unknown: the
  /// server did not answer.
  Claim claim();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  X11InstanceSelection(xcb_connection_t* connection, unsigned root, unsigned atom);

  xcb_connection_t* connection_;
  unsigned owner_;  ///< an unmapped window of ours that owns the selection
  unsigned atom_;
};

}  // namespace caromin
