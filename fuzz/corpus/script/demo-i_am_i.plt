// i_am_i.plt: the third scenario, "わたしはわたし", in the third message
// window: an outline one pixel inside, the scene showing through every
// other pixel, and the sweep. A shadow in a mirror moves as the hero does.
:START___
Custumup(2)
SetMode( PLAY )
Wait(0050)
ChangeMusic( hall.wav )
// The mirror stands in slot 1: the sheet animation below loads its
// sheet into slot 0.
DrawSw( 2 )
LoadPutBMP( MIRROR , 0 , 0 , 640 , 480 , 0 , 0 , 1 , 1 , 1 )
MesWindowCreate( i_am_i )
MesWindowCustum( 48 , 384 , 20 , 12 , 30 , 3 , 0 , 4 , 2 )
第三話「わたしはわたし」

WaitClick
古道具屋の奥に、背の高い鏡があった。
鏡の中に、見知らぬ影が立っている。

WaitClick
影は＠＠＠と同じ仕草で、首をかしげた。

WaitClick
// The glass ripples like water: a sheet of three plain cells (LoadAnime,
// without a mask), each a whole patch of the mirror; the first is the
// glass at rest, which stays when the animation stops.
LoadAnime( RIPPLE , 240 , 60 , 3 , 1 )
鏡の面が、水のように揺れはじめた。

WaitClick
Wave( v007.SAY )
SetFontColor(FFD0A0)
「あなたは誰？」
SetFontColor(FFFFFF)
影の口も、同じ形に動いた。

WaitClick
KillAnime
// Words on the misted glass, each drawn at once with its shadow; they
// stay until the next picture comes.
g_str( 288 , 84 , だれ？ , FFFFFF , 806040 )
曇った鏡に、指で字を書いてみた。

WaitClick
g_str( 292 , 236 , わたし , FFE0A0 , 402010 )
すると、その下に字が浮かんできた。

WaitClick
// A picture menu needs boxes on the picture: g_boxfill draws two plates
// (without a transition) for its entries to stand on.
DrawSw( 0 )
g_boxfill( 40 , 250 , 199 , 281 , 203040 )
g_boxfill( 440 , 250 , 599 , 281 , 203040 )
menu(00FFFF,000000,FFFFFF,000000)
      40,250 - 199,281  TOUCH___ 鏡に手を当てる
     440,250 - 599,281  AWAY____ 目をそらす
}
:TOUCH___
DrawSw( 2 )
LoadPutBMP( MIRROR , 0 , 0 , 640 , 480 , 0 , 0 , 1 , 1 , 1 )
そっと手を当てると、影も手を当てた。
ガラスは、ほんのりあたたかかった。

WaitClick
GOTO MINE____
:AWAY____
DrawSw( 2 )
LoadPutBMP( MIRROR , 0 , 0 , 640 , 480 , 0 , 0 , 1 , 1 , 1 )
目をそらしても、影はそこにいた。
鏡の中から、こちらを見ている。

WaitClick
:MINE____
わたしの影なら、わたしと同じ。
怖がることは、何もない。

WaitClick
SetLookFlag( 0 )
SetEndFlag
鏡の影は、やっぱり＠＠＠だった。
おしまい。

WaitClick
// The bonus part is offered at once too (its menu counts nothing).
おまけ「鏡の向こうから」が読めます。

MeshMenu(68,416,00FFFF,000000,FFFFFF,000000,1)
    OMAKE_00 おまけを読む
    TITLE_00 タイトルに戻る
}
:OMAKE_10
GOTO OMAKE___
:TITLE_20
LoadPilot( quill.plt , MMENU___ )

:OMAKE___
Custumup(2)
SetMode( OMAKE )
DrawSw( 2 )
LoadPutBMP( MIRROR , 0 , 0 , 640 , 480 , 0 , 0 , 1 , 1 , 1 )
MesWindowCreate( i_am_i )
MesWindowCustum( 48 , 384 , 20 , 12 , 30 , 3 , 0 , 4 , 2 )
おまけ「鏡の向こうから」

WaitClick
鏡の向こうでも、誰かが
「あなたは誰？」と聞いていた。

WaitClick
// The choice once more, in replay mode (SetReplayFlg): this engine shows
// and answers every entry of a picture menu in it, as in the story.
SetReplayFlg
DrawSw( 0 )
g_boxfill( 40 , 250 , 199 , 281 , 203040 )
g_boxfill( 440 , 250 , 599 , 281 , 203040 )
menu(00FFFF,000000,FFFFFF,000000)
      40,250 - 199,281  ANSWER__ 「わたしはわたし」
     440,250 - 599,281  ASK_____ 「あなたは誰？」
}
:ANSWER__
ResetReplayFlg
「わたしはわたし」と答えると、
鏡の向こうの誰かは、うれしそうに笑った。

WaitClick
GOTO BACK____
:ASK_____
ResetReplayFlg
聞き返すと、鏡の向こうの誰かは
「わたしはわたし」と答えた。

WaitClick
:BACK____
LoadPilot( quill.plt , MMENU___ )
