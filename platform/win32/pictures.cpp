/*
 * Loads named pictures from the executable's RCDATA resources, decodes them with WIC into
 * premultiplied 32-bit DIB sections, and draws them with AlphaBlend. Pictures::get finds the
 * resource by the name in capitals, decodes it once and caches the result, failed ones included,
 * so later calls cost only a map lookup. The cache owns every bitmap and deletes them when it is
 * destroyed.
 */
#include "platform/win32/pictures.h"

#include <wincodec.h>

#include <cctype>

namespace caromin {

namespace {

/// Releases a COM interface when it goes.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_ != nullptr) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T** out() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// Each failure returns an empty Picture with a null bitmap, which get() treats as no picture.
// CoCreateInstance fails unless COM is initialised on the calling thread.
Picture decode(const void* data, DWORD size) {
  Picture picture;
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(factory.out()))))
    return picture;
  ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), size)))
    return picture;
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.out())))
    return picture;
  ComPtr<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(0, frame.out()))) return picture;
  ComPtr<IWICBitmapSource> converted;
  // Premultiplied BGRA is the layout AlphaBlend with AC_SRC_ALPHA expects, whatever the PNG's own
  // pixel format is.
  if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.get(), converted.out())))
    return picture;
  UINT width = 0;
  UINT height = 0;
  if (FAILED(converted->GetSize(&width, &height)) || width == 0 || height == 0) return picture;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down, as WIC gives the rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return picture;
  // Rows are packed at 4 bytes a pixel: a picture 30 pixels wide has a 120-byte stride and no
  // padding.
  const UINT stride = width * 4;
  if (FAILED(converted->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
    DeleteObject(bitmap);
    return picture;
  }
  picture.bitmap = bitmap;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  return picture;
}

}  // namespace

std::wstring pictureResourceName(const std::string& name) {
  std::wstring resource;
  // Each byte is upper-cased on its own, so "logo" is looked up as L"LOGO".
  for (char c : name) resource += static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(c)));
  return resource;
}

Pictures::~Pictures() {
  for (auto& [name, picture] : pictures_)
    if (picture.bitmap != nullptr) DeleteObject(picture.bitmap);
}

const Picture* Pictures::get(const std::string& name) {
  auto it = pictures_.find(name);
  if (it == pictures_.end()) {
    Picture picture;
    const std::wstring resource = pictureResourceName(name);
    if (HRSRC found = FindResourceW(nullptr, resource.c_str(), RT_RCDATA))
      if (HGLOBAL loaded = LoadResource(nullptr, found))
        if (const void* data = LockResource(loaded))
          picture = decode(data, SizeofResource(nullptr, found));
    // Misses are stored too, so a missing or undecodable picture is searched for and decoded only
    // once.
    it = pictures_.emplace(name, picture).first;
  }
  return it->second.bitmap != nullptr ? &it->second : nullptr;
}

void Pictures::draw(HDC dc, const Picture& picture, int x, int y) {
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, picture.bitmap);
  // A constant alpha of 255 leaves each pixel's own alpha to do the blending.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, picture.width, picture.height, source, 0, 0, picture.width, picture.height,
             blend);
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace caromin
