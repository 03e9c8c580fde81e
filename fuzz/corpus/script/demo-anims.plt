// anims.plt: the demo's animations. A girl in a lamp-lit room talks while
// her voice plays and blinks now and then; a lamp flickers (a sheet with
// its mask) and a wall clock swings its pendulum (a looping animation),
// with the message window over part of the scene.
:START___
Custumup(0)
SetMode( PLAY )
// The room with the girl dissolves in; her mouth and eye cells wait in
// slot 7.
DrawSw( 1 )
LoadPutBMP( ROOM , 0 , 0 , 640 , 480 , 0 , 0 , 6 , 1 , 1 )
LoadBMP( GIRL , 7 , 0 )
MesWindowCreate( anims )
MesWindowCustum( 96 , 360 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )
// The lamp's flame: three frames and their mask, one every 130 ms. Its
// foot stands behind the message window, which stays on top of it.
LoadAnime2( LAMP , 120 , 320 , 4 , 1 )
// Her eyes blink every two to six seconds: open, shut and half shut
// cells side by side, the resting one first.
StartMepati(7,0,436,148,  0, 20,143, 35)
手紙を読み終えると、奥の部屋に灯りがともった。
古いランプの炎が、静かに揺れている。
窓辺には、見知らぬ少女が座っていた。

WaitClick
// She speaks: her mouth moves for as long as the page stands.
StartKutipaku(7,448,180,  0,  0, 71, 11)
Wave( v004.SAY )
SetFontColor(FFD0E0)
「こんばんは、＠＠＠さん。
ずっと、あなたを待っていました。
この屋敷の物語を、お話ししますね」
SetFontColor(FFFFFF)

WaitClick
// The lamp settles on its first frame; the clock on the wall starts, its
// four frames whole pictures in slots 0 to 3.
KillAnime
LoopAnime( 250 , 70 )
    CLOCK0
    CLOCK1
    CLOCK2
    CLOCK1
}
壁の古時計が、時を刻みはじめた。
振り子の音だけが、部屋に響いている。

WaitClick
// The hero answers and she listens: StartKutipaku2 draws her resting
// mouth on every tick of the mouth's timer, so it stays shut while
// another speaks, until her next StartKutipaku.
StartKutipaku2(7,448,180,  0,  0, 71, 11)
SetFontColor(A0E0FF)
「わたしを？　あの手紙は、あなたが？」
SetFontColor(FFFFFF)
少女は答えずに、ほほえんだ。

WaitClick
StartKutipaku(7,448,180,  0,  0, 71, 11)
Wave( v005.SAY )
SetFontColor(FFD0E0)
「物語の続きは、まだ誰も知りません。
いつか、あなたが書いてくださいね」
SetFontColor(FFFFFF)

WaitClick
// The clock stops and her eyes rest; back to the end of the first scenario.
KillAnime
EndMepati
LoadPilot( trap.plt , ANIMSEND )
