/*
 * User-facing texts as constant pairs, with the Chinese text first and the English second. Texts
 * with braces such as "{name}" are templates for formatText, which replaces each placeholder with
 * the string given under the same key. A placeholder with no matching key stays in the text as
 * written. Every text in the agent group begins with "AI ·".
 */
#pragma once

#include "model/language.h"

// The controller's user-facing texts, each produced in the language current when it
// is shown.
namespace brelo::texts {

inline constexpr TextPair untitled{"未命名", "Untitled"};
inline constexpr TextPair openTitle{"选择要调色的照片（可以多选）", "Choose photos to edit (you can select several)"};
inline constexpr TextPair rawOpenFailed{"这个 RAW 文件打不开（相机型号可能还不支持）",
                                        "Couldn't open this RAW file (the camera may not be supported yet)"};
inline constexpr TextPair imageOpenFailed{"打不开这张图片", "Couldn't open this image"};

// Both texts begin with a space so they can follow a name directly.
inline constexpr TextPair layerCopySuffix{" 拷贝", " copy"};
// Ends in " · " so that more text can follow on the same line.
inline constexpr TextPair adjustmentsCopied{"已拷贝调整 · ", "Adjustments copied · "};
inline constexpr TextPair adjustmentsPasted{"已粘贴调整", "Adjustments pasted"};
// {name} is filled by formatText; the Chinese text wraps it in 「」 and the English in curly quotes.
inline constexpr TextPair appliedTo{"已应用到「{name}」", "Applied to “{name}”"};
// formatText takes only strings, so {count} must arrive as already formatted text.
inline constexpr TextPair syncedToAll{"已同步到全部 {count} 张照片", "Synced to all {count} photos"};
inline constexpr TextPair usingAdjustmentsFrom{"已沿用「{name}」的调整", "Using adjustments from “{name}”"};
inline constexpr TextPair matchReferenceTitle{"选择一张参考照片，当前照片的色调会向它靠拢",
                                              "Choose a reference photo — this photo's tones will move toward it"};
inline constexpr TextPair matchReferenceFailed{"参考照片读不了", "Couldn't read the reference photo"};
inline constexpr TextPair chooseLutTitle{"选择一个 .cube 格式的 LUT 文件", "Choose a .cube LUT file"};
inline constexpr TextPair lutUnreadable{"这个 LUT 文件读不了，请确认是 3D .cube 格式",
                                        "Couldn't read this LUT. Make sure it's a 3D .cube file"};

// A file name template: {fileName} is substituted, and both languages end in ".json".
inline constexpr TextPair savePresetName{"{fileName}-预设.json", "{fileName}-preset.json"};
inline constexpr TextPair savePresetTitle{"把当前所有调整保存成预设，以后可以一键套用到别的照片",
                                          "Save all current adjustments as a preset to apply to other photos later"};
inline constexpr TextPair presetSaved{"预设已保存", "Preset saved"};
// {message} takes the error text as it is; exportFailed and batchFailed use the same key.
inline constexpr TextPair saveFailed{"保存失败：{message}", "Save failed: {message}"};
inline constexpr TextPair loadPresetTitle{"选择之前保存的预设文件", "Choose a saved preset file"};
inline constexpr TextPair presetApplied{"已套用预设", "Preset applied"};
inline constexpr TextPair presetUnreadable{"这个预设文件读不了", "Couldn't read this preset file"};

inline constexpr TextPair exportTitle{"导出照片", "Export Photo"};
inline constexpr TextPair exported{"已导出", "Exported"};
inline constexpr TextPair exportFailed{"导出失败：{message}", "Export failed: {message}"};
inline constexpr TextPair batchFolderTitle{"选择批量导出文件夹", "Choose Batch Export Folder"};
// Has two keys, {i} and {n}; each must be passed to formatText, or it stays visible as written.
inline constexpr TextPair batchProgress{"正在批量导出 {i}/{n}…", "Exporting {i}/{n}…"};
inline constexpr TextPair batchDone{"已批量导出 {count} 张照片", "Batch exported {count} photos"};
inline constexpr TextPair batchFailed{"批量导出失败：{message}", "Batch export failed: {message}"};
inline constexpr TextPair lutExportTitle{
    "LUT 只包含颜色和明暗，不包含清晰度、锐化、暗角、颗粒、阴影/高光、HDR 等局部效果",
    "The LUT contains color and tone only — not clarity, sharpening, vignette, grain, shadows/highlights, HDR or "
    "other local effects"};
inline constexpr TextPair lutExported{"LUT 已导出", "LUT exported"};

} // namespace brelo::texts

// Toasts of changes made by agents.
namespace brelo::texts::agent {

// {keys} is one string, so several names must be joined before the call.
inline constexpr TextPair basic{"AI · 调整基础参数: {keys}", "AI · Basic: {keys}"};
inline constexpr TextPair reset{"AI · 重置调整", "AI · Reset"};
inline constexpr TextPair addedLayer{"AI · 添加图层 「{name}」", "AI · Added 「{name}」"};
inline constexpr TextPair updatedLayer{"AI · 更新图层 「{name}」", "AI · Updated 「{name}」"};
inline constexpr TextPair appliedLook{"AI · 套用风格 「{name}」", "AI · Applied 「{name}」"};
// Has the same name as texts::presetApplied; only the namespace tells them apart.
inline constexpr TextPair presetApplied{"AI · 已套用预设", "AI · Preset applied"};
inline constexpr TextPair undo{"AI · 撤销", "AI · Undo"};
inline constexpr TextPair redo{"AI · 重做", "AI · Redo"};
// Keys are replaced in the order they are given, so a value put in for {t} that contains "{n}" is
// itself replaced when {n} comes after it.
inline constexpr TextPair whiteBalance{"AI · 白平衡校准 ({t}, {n})", "AI · White Balance ({t}, {n})"};
inline constexpr TextPair crop{"AI · 裁剪与旋转", "AI · Crop & Straighten"};

} // namespace brelo::texts::agent
