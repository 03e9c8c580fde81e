// names.plt: the hero is named before the first scenario's story begins.
// Written in UTF-8 here; the build writes it as Shift-JIS with CR LF.
:NAME____
// The kana screen: every click redraws it, so without a transition.
DrawSw( 0 )
// The kana screen's pictures are in the game folder, not the scenario's.
SetMode( LOGO )
InputName
// The end button left the screen black; the name stands in for "＠＠＠".
＠＠＠さん、ですね。
これから＠＠＠さんの物語が始まります。

WaitClick
LoadPilot( trap.plt , NAMED___ )
