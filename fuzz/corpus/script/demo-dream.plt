// dream.plt: the fourth scenario, "夢の通い路", in the fourth message
// window: a rounded capsule with a mesh. A dream of a field of fireflies,
// where nothing makes a sound.
:START___
Custumup(3)
SetMode( PLAY )
Wait(0050)
ChangeMusic( dream.mid )
// Falling asleep: the field comes in at a quarter of the usual pace (each
// square of the dissolve is copied four times).
SetDrawSpeed(3)
DrawSw( 1 )
LoadPutBMP( FIELD , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
MesWindowCreate( dream )
MesWindowCustum( 64 , 368 , 52 , 18 , 25 , 3 , 0 , 4 , 2 )
第四話「夢の通い路」

WaitClick
// Later dissolves run at the usual pace again.
SetDrawSpeed(0)
// The fireflies: four cells of the field's own patch, with the fireflies
// in other places, drawn in the picture's right half (StartAnime cuts
// them from the slot the field was loaded into).
StartAnime(0,400,272,640,  0,959, 79, 4, 1)
// This page moves on by itself: its wait marker stands on its first line.
紫の空の下、蛍が草の上を……WAIT(1500)
ゆっくりと渡っていく。

夢の中の道は、いつも同じ丘へ
続いている。

WaitClick
// In the dream nothing sounds: wave sounds are off (PauseSound) until
// the dreamer wakes (ContSound). The knock is not heard.
PauseSound
Wave( knock.wav )
丘の上の小さな扉を、誰かが叩いた。
けれど、何の音もしない。

WaitClick
呼んでみた。自分の声も聞こえない。
夢の中では、いつもそうだ。

WaitClick
もう一度、扉が叩かれた。
今度は、遠くで音がした気がする。

WaitClick
// Waking up: the fireflies stop, and sounds are heard again.
KillAnime
ContSound
// An old engine's map reset: accepted and does nothing here.
FlushMap
DrawSw( 1 )
GCLS
WaveOnly( knock.wav )
コンコン。
「いつまで寝てるの。朝ですよ」

WaitClick
LoadPutBMP( FIELD , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
SetLookFlag( 0 )
SetEndFlag
目が覚めても、蛍の光が
まぶたの裏に残っていた。おしまい。

WaitClick
// The bonus part is offered at once too (its menu counts nothing).
おまけ「丘の上」が読めます。

MeshMenu(116,406,00FFFF,000000,FFFFFF,000000,1)
    OMAKE_00 おまけを読む
    TITLE_00 タイトルに戻る
}
:OMAKE_10
GOTO OMAKE___
:TITLE_20
LoadPilot( quill.plt , MMENU___ )

:OMAKE___
Custumup(3)
SetMode( OMAKE )
ChangeMusic( dream.mid )
DrawSw( 1 )
LoadPutBMP( FIELD , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
MesWindowCreate( dream )
MesWindowCustum( 64 , 368 , 52 , 18 , 25 , 3 , 0 , 4 , 2 )
おまけ「丘の上」

WaitClick
StartAnime(0,400,272,640,  0,959, 79, 4, 1)
丘の上には、小さな椅子が一つ。
いつか、そこに座る夢を見る。

WaitClick
椅子に座ると、扉の向こうから
誰かの笑い声が聞こえた。

WaitClick
KillAnime
LoadPilot( quill.plt , MMENU___ )
