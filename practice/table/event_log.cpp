/*
 * Builds each --events line as the text of one flat JSON object. JsonObject appends named fields
 * to a string stream, writing the opening brace with the first field and the closing one in
 * done(); array() joins the objects that a callback builds for each item. Each public function
 * starts an object with its event's name and chains the fields onto it, so the order of the calls
 * is the order of the fields in the line. Pixel values are written with two decimals and seconds
 * with three, while whole numbers are written as they are.
 */
#include "practice/table/event_log.h"

#include <iomanip>
#include <sstream>

namespace practice::table {

namespace {

/// A JSON object written field by field.
class JsonObject {
 public:
  // std::fixed makes setprecision count decimals after the point rather than significant digits,
  // so 3.14159 is written as 3.14 by pixels() and as 3.142 by seconds().
  JsonObject() { out_ << std::fixed; }
  /// A line of the log, which starts by naming its event.
  static JsonObject event(const char* name) {
    JsonObject line;
    line.text("event", name);
    return line;
  }
  JsonObject& text(const char* name, const char* value) {
    key(name) << '"' << value << '"';
    return *this;
  }
  JsonObject& whole(const char* name, long long value) {
    key(name) << value;
    return *this;
  }
  JsonObject& pixels(const char* name, double value) {
    key(name) << std::setprecision(2) << value;
    return *this;
  }
  JsonObject& seconds(const char* name, double value) {
    key(name) << std::setprecision(3) << value;
    return *this;
  }
  JsonObject& point(Vec2 p, const char* xName = "x", const char* yName = "y") {
    return pixels(xName, p.x).pixels(yName, p.y);
  }
  /// A field whose value is already JSON (an array of objects).
  JsonObject& raw(const char* name, const std::string& json) {
    key(name) << json;
    return *this;
  }
  // The opening brace comes from the first key(), so an object needs at least one field before
  // done(), or it would be just "}".
  std::string done() { return out_.str() + "}"; }

 private:
  std::ostream& key(const char* name) {
    // A comma goes before every key but the first; first_ turns false after the first field and
    // stays false.
    out_ << (first_ ? "{" : ",") << '"' << name << "\":";
    first_ = false;
    return out_;
  }
  std::ostringstream out_;
  bool first_ = true;
};

/// A JSON array of objects, each written by `write` into a fresh object.
template <typename Items, typename Write>
std::string array(const Items& items, Write write) {
  std::string out = "[";
  for (const auto& item : items) {
    // Anything longer than "[" means an object is already in, because each object written is at
    // least "{...}".
    if (out.size() > 1) out += ",";
    out += write(item);
  }
  return out + "]";
}

std::string ballObject(const Ball& b) {
  return JsonObject().whole("ball", b.number).point(b.position).done();
}

std::string ballsArray(const std::vector<Ball>& balls) {
  std::vector<Ball> onTable;
  for (const Ball& b : balls) {
    // Pocketed balls are left out, so the array lists only the balls still lying on the table.
    if (b.onTable) onTable.push_back(b);
  }
  return array(onTable, ballObject);
}

}  // namespace

std::string tableLine(const TableFrame& frame, const std::array<Pocket, kPocketCount>& pockets,
                      const std::vector<Ball>& balls, std::optional<std::uint32_t> seed) {
  JsonObject line = JsonObject::event("table");
  // Without a seed, the field is written raw as JSON null rather than as a number.
  if (seed) {
    line.whole("seed", *seed);
  } else {
    line.raw("seed", "null");
  }
  int key = 0;
  // The lambda counts the pockets from 1 in the array's order: the first pocket written is 1, the
  // second 2.
  const std::string pocketArray = array(pockets, [&key](const Pocket& p) {
    return JsonObject()
        .whole("pocket", ++key)
        .point(p.point)
        .pixels("mouthHalfWidth", p.mouthHalfWidth)
        .done();
  });
  return line.whole("windowX", frame.window.x)
      .whole("windowY", frame.window.y)
      .whole("windowWidth", frame.window.width)
      .whole("windowHeight", frame.window.height)
      .whole("left", frame.left())
      .whole("top", frame.top())
      .whole("right", frame.right())
      .whole("bottom", frame.bottom())
      .whole("ballDiameter", frame.diameter())
      .raw("pockets", pocketArray)
      .raw("balls", ballsArray(balls))
      .done();
}

std::string strikeLine(Vec2 cue, Vec2 target) {
  return JsonObject::event("strike").point(cue).point(target, "targetX", "targetY").done();
}

std::string shotEventLine(const Event& event) {
  switch (event.kind) {
    case EventKind::Contact:
      return JsonObject::event("contact")
          .seconds("time", event.time)
          .whole("ball", event.ball)
          .whole("other", event.other)
          .point(event.position)
          .done();
    case EventKind::Cushion:
      return JsonObject::event("cushion")
          .seconds("time", event.time)
          .whole("ball", event.ball)
          .whole("cushion", event.cushion)
          .point(event.position)
          .done();
    case EventKind::Pocketed:
      return JsonObject::event("pocketed")
          .seconds("time", event.time)
          .whole("ball", event.ball)
          .whole("pocket", event.pocket)
          .point(event.position)
          .done();
    case EventKind::Strike:
    case EventKind::Rest:
      break;
  }
  // The empty string tells the caller that there is no line to write for this event.
  return {};
}

std::string respotLine(const Ball& cue) {
  return JsonObject::event("respot").whole("ball", cue.number).point(cue.position).done();
}

std::string restLine(double duration, const std::vector<Ball>& balls) {
  return JsonObject::event("rest").seconds("time", duration).raw("balls", ballsArray(balls)).done();
}

}  // namespace practice::table
