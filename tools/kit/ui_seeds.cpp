#include "tools/kit/ui_seeds.h"

#include "tools/kit/ui_layout.h"

namespace kit {

namespace {

UiLayout Layout() {
  UiLayout layout;
  layout.images = {"a.bmp", "b.BMP"};
  UiPart rotated{{0, 0, 16, 16}, {-8, -8, 16, 16}, 1, 2, 0.5f, 0.3f, 4, 4};
  layout.parts = {{{0, 0, 32, 32}, {-16, -16, 32, 32}}, rotated};
  layout.anchors = {{10, 0, 0, 0}, {-10, 5, 0, 0}};
  return layout;
}

UiScript Script() {
  UiScript s;
  s.names = {"a.hip", "TEXT", "ns001.wav", "ef_spark"};
  s.entries.push_back({"Root",
                       {Ui("ChangeAnimation", {0}), Ui("SetPosition", {640, 384, 0}), Ui("CreateChildAtAnchor", {1, 0}),
                        Ui("CreateChildAnimatedAt", {2, 10, 20, 0}), Ui("SetText", {1}), Ui("AddImageRect", {0, 0, 0, 8, 8}),
                        Ui("AddBlackRect", {0, 0, 5, 5, 500}), Ui("AddLine", {0, 0, 9, 9, 1000}), Ui("SetLabel", {0}),
                        Ui("TweenRotationZ", {0, 360, 30, 0}), Ui("TweenAlpha255", {0, 255, 10, 0}), Ui("Wait", {10}),
                        Ui("LoopToLabel", {0, 0, 3}), Ui("SetChildrenSwitch", {0, 0}), Ui("Wait", {5})}});
  s.entries.push_back({"Follower",
                       {Ui("SetFollowParent", {1}), Ui("SetParentAlpha", {1}), Ui("SetLayerCount", {2}),
                        Ui("SetLayerTexture", {0, 0}), Ui("TweenLayerScroll", {0, 0, 1000, 0, 20, 1}),
                        Ui("SetRotate3D", {1}), Ui("TweenRotationY", {0, 180, 20, 0}), Ui("SetLabel", {0}), Ui("Wait", {1}),
                        Ui("JumpIfSwitch", {0, 0}), Ui("SetParentSwitch", {1, 0})}});
  s.entries.push_back({"Effects",
                       {Ui("SetEffectTexture", {0}), Ui("SetEffectDrawB", {1}), Ui("SetEffectUv", {0, 0, 500, 500}),
                        Ui("SetColourFrom", {255, 0, 0}), Ui("TweenColourT", {0, 1000, 8, 0}), Ui("SetDoubleDraw", {1}),
                        Ui("SetDimShadow"), Ui("PlaySound", {2}), Ui("StartEffect", {3}), Ui("Wait", {8}),
                        Ui("RestartOnEntry", {3})}});
  s.entries.push_back({"Quads",
                       {Ui("AddImageRect", {1, 0, 0, 16, 16}), Ui("TweenQuadPoint", {0, 0, 10, 10, 5, 1, 0}),
                        Ui("TweenQuadUvX", {0, 8, 5, 2, 0}), Ui("SetUvInset", {1, 1, 1, 1}), Ui("Wait", {6})}});
  return s;
}

}  // namespace

bool WriteUiFuzzSeeds(const std::string& root) {
  UiLayoutPack pack;
  pack.images = {{"a.hip", {1}}, {"b.hip", {2}}};
  pack.animations = {{"layout.jon", WriteUiLayout(Layout())}};
  pack.script = WriteUiScript(Script());
  return WriteFile(root + "/etc_layout_fuzz/screen.pac", WriteUiLayoutPack(pack));
}

}  // namespace kit
